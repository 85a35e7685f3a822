# Plays the Linux brain (ENGINE1) against the Windows brain (WINDOWS_ENGINE, run through
# LAUNCHER) through the match runner MATCH with the runner arguments ARGS, in the scratch
# directory WORK. Every game must end with a five or a full board, and the summary must
# show no fault of either engine.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
separate_arguments(match_args UNIX_COMMAND "${ARGS}")

# Wine needs seconds to start a process when its server is not up yet; managers do not
# time start-up, and the runner allows --start-ms for the START answer.
execute_process(COMMAND "${MATCH}" --engine "'${ENGINE1}'" --engine "'${LAUNCHER}' '${WINDOWS_ENGINE}'" ${match_args}
                        --out games.txt --log moves.txt
                WORKING_DIRECTORY "${WORK}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                TIMEOUT 600)
file(WRITE "${WORK}/stdout.txt" "${out}")

set(problems "")
if(NOT rc STREQUAL "0")
  string(APPEND problems "  the runner exited with '${rc}': ${err}\n")
endif()
set(games 0)
if(EXISTS "${WORK}/games.txt")
  file(STRINGS "${WORK}/games.txt" game_lines)
  foreach(line IN LISTS game_lines)
    math(EXPR games "${games} + 1")
    if(NOT line MATCHES " reason=(five|full-board) moves=[0-9]+$")
      string(APPEND problems "  game ${games} ended otherwise: ${line}\n")
    endif()
  endforeach()
endif()
if(games EQUAL 0)
  string(APPEND problems "  no game was recorded\n")
endif()
foreach(engine engine1 engine2)
  if(NOT out MATCHES "\n  ${engine}: [0-9]+ wins, [0-9]+ losses, [0-9]+ draws; time losses 0, illegal moves 0, crashes 0, garbage 0;")
    string(APPEND problems "  the summary shows a fault of ${engine}\n")
  endif()
endforeach()
if(NOT problems STREQUAL "")
  message(FATAL_ERROR "match failed:\n${problems}--- runner output in ${WORK}/stdout.txt, moves in ${WORK}/moves.txt")
endif()
string(REGEX MATCH "Summary:[^\n]*\n[^\n]*\n[^\n]*" summary "${out}")
message("${summary}")
