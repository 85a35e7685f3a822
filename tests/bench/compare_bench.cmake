# Runs the bench with ARGS and compares every position line, without its ms= field,
# with the expected output. Any change in a move, outcome, node count or evaluation
# fails: the search must stay exactly as it is when only its speed changes.
# LAUNCHER, when given, runs the bench (wine64 for the Windows build, whose lines end in
# CR LF: the CR is dropped).
separate_arguments(bench_args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${LAUNCHER} ${BENCH} ${bench_args}
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "korvessa-bench ${ARGS} exited with ${status}")
endif()
file(READ ${EXPECTED} expected)
string(REPLACE "\r\n" "\n" output "${output}")
string(REGEX REPLACE " ms=[0-9]+" "" got "${output}")
string(REGEX REPLACE "\ntotal [^\n]*" "" got "${got}")
string(REGEX REPLACE "\ntotal [^\n]*" "" expected "${expected}")
string(REGEX REPLACE " ms=[0-9]+" "" expected "${expected}")
if(NOT got STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/bench_got.txt "${got}")
  message(FATAL_ERROR "bench output changed for '${ARGS}':\n--- expected\n${expected}\n--- got\n${got}")
endif()
