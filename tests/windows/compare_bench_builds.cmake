# Runs the Linux bench (LINUX_BENCH) and the Windows bench (WINDOWS_BENCH, through
# LAUNCHER) on the position file POSITIONS and compares their per-position lines
# without the ms= field: the two builds must choose, count and evaluate alike.
foreach(build LINUX WINDOWS)
  set(launcher "")
  if(build STREQUAL "WINDOWS")
    set(launcher ${LAUNCHER})
  endif()
  execute_process(COMMAND ${launcher} ${${build}_BENCH} ${POSITIONS}
                  OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${build} bench exited with ${status} on ${POSITIONS}")
  endif()
  string(REPLACE "\r\n" "\n" output "${output}")
  string(REGEX REPLACE " ms=[0-9]+" "" output "${output}")
  string(REGEX REPLACE "\ntotal [^\n]*" "" ${build}_lines "${output}")
endforeach()
if(LINUX_lines STREQUAL "")
  message(FATAL_ERROR "the Linux bench printed nothing for ${POSITIONS}")
endif()
if(NOT WINDOWS_lines STREQUAL LINUX_lines)
  message(FATAL_ERROR "the Windows bench differs from the Linux bench on ${POSITIONS}:\n"
                      "--- Linux\n${LINUX_lines}\n--- Windows\n${WINDOWS_lines}")
endif()
