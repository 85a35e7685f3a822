# Plays the soak match and checks every game and every answer. CTest passes MATCH (the
# runner, which plays the pbrain-korvessa beside it against itself), OPENINGS, WORK (a
# scratch directory), GAMES, TURN_MS, MATCH_MS and MARGIN_MS; FIRST_ENGINE, when given,
# replaces engine1 by another command line (the checks of the soak itself use it).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(engine_args "")
if(DEFINED FIRST_ENGINE)
  set(engine_args --engine "${FIRST_ENGINE}")
endif()
execute_process(COMMAND "${MATCH}" ${engine_args} --games ${GAMES} --openings "${OPENINGS}" --turn-ms ${TURN_MS}
                        --match-ms ${MATCH_MS} --margin-ms ${MARGIN_MS} --out games.txt --log moves.txt
                WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                TIMEOUT 1100)
file(WRITE "${WORK}/stdout.txt" "${out}")

set(problems "")
macro(problem text)
  string(APPEND problems "  ${text}\n")
endmacro()

if(NOT rc STREQUAL "0")
  problem("the runner exited with '${rc}'")
endif()
# The engine writes nothing but protocol lines, and those go to the runner.
if(NOT err STREQUAL "")
  problem("output on standard error:\n${err}")
endif()

# One line per game; a game may end only by a five or a full board.
set(games 0)
if(EXISTS "${WORK}/games.txt")
  file(STRINGS "${WORK}/games.txt" game_lines)
  foreach(line IN LISTS game_lines)
    math(EXPR games "${games} + 1")
    if(NOT line MATCHES " reason=(five|full-board) moves=[0-9]+$")
      problem("game ${games} ended otherwise: ${line}")
    endif()
  endforeach()
endif()
if(NOT games EQUAL GAMES)
  problem("${games} games recorded, expected ${GAMES}")
endif()

# The runner's totals: no fault of any kind for either engine.
foreach(engine engine1 engine2)
  if(NOT out MATCHES "\n  ${engine}: [0-9]+ wins, [0-9]+ losses, [0-9]+ draws; time losses 0, illegal moves 0, crashes 0, garbage 0;")
    problem("the summary shows a fault of ${engine}")
  endif()
endforeach()

# Every move request was answered in time with a move on an empty cell.
set(moves 0)
set(slowest 0)
if(EXISTS "${WORK}/moves.txt")
  file(STRINGS "${WORK}/moves.txt" move_lines REGEX "^move ")
  foreach(line IN LISTS move_lines)
    if(NOT line MATCHES " elapsed_ms=([0-9]+)\\.[0-9] budget_ms=[0-9]+ result=ok$")
      problem("${line}")
      continue()
    endif()
    math(EXPR moves "${moves} + 1")
    if(CMAKE_MATCH_1 GREATER slowest)
      set(slowest ${CMAKE_MATCH_1})
    endif()
  endforeach()
endif()

if(NOT problems STREQUAL "")
  message(FATAL_ERROR "soak failed:\n${problems}--- runner output in ${WORK}/stdout.txt, moves in ${WORK}/moves.txt")
endif()
message("soak: ${games} games, ${moves} moves answered, slowest answer ${slowest} ms "
        "(turn ${TURN_MS} ms, match ${MATCH_MS} ms)")
