# Runs the bench with ARGS and compares every position line, without its ms= field,
# with the expected output. Any change in a move, outcome, node count or evaluation
# fails: the search must stay exactly as it is when only its speed changes.
separate_arguments(bench_args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${BENCH} ${bench_args}
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "korvessa-bench ${ARGS} exited with ${status}")
endif()
file(READ ${EXPECTED} expected)
string(REGEX REPLACE " ms=[0-9]+" "" got "${output}")
string(REGEX REPLACE "\ntotal [^\n]*" "" got "${got}")
string(REGEX REPLACE "\ntotal [^\n]*" "" expected "${expected}")
string(REGEX REPLACE " ms=[0-9]+" "" expected "${expected}")
if(NOT got STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/bench_got.txt "${got}")
  message(FATAL_ERROR "bench output changed for '${ARGS}':\n--- expected\n${expected}\n--- got\n${got}")
endif()
