# Runs korvessa-match against the stand-in engine in one way (CASE) and checks what it
# reports. CTest passes MATCH (the tool), FAKE (the stand-in engine), WORK (a scratch
# directory) and CASE.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(fail what)
  message(FATAL_ERROR "${CASE}: ${what}\n--- stdout:\n${out}\n--- stderr:\n${err}")
endfunction()

# Runs the tool with the given arguments; sets out, err and rc.
function(run_match)
  execute_process(COMMAND "${MATCH}" ${ARGN} WORKING_DIRECTORY "${WORK}"
                  OUTPUT_VARIABLE o ERROR_VARIABLE e RESULT_VARIABLE r TIMEOUT 30)
  set(out "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
  set(rc "${r}" PARENT_SCOPE)
endfunction()

function(expect_rc want)
  if(NOT rc STREQUAL "${want}")
    fail("exit status ${rc}, expected ${want}")
  endif()
endfunction()

function(expect_text text needle)
  string(FIND "${text}" "${needle}" at)
  if(at EQUAL -1)
    fail("missing text: ${needle}")
  endif()
endfunction()

function(expect_no_text text needle)
  string(FIND "${text}" "${needle}" at)
  if(NOT at EQUAL -1)
    fail("unexpected text: ${needle}")
  endif()
endfunction()

function(expect_regex text regex)
  if(NOT text MATCHES "${regex}")
    fail("no match for: ${regex}")
  endif()
endfunction()

# An engine of the stand-in kind in the given mode.
function(fake var mode)
  set(${var} "'${FAKE}' ${mode}" PARENT_SCOPE)
endfunction()

fake(first first)

if(CASE STREQUAL "five")
  # Two first-empty-cell players on 15x15: the first player's stones on the even cells
  # give it the anti-diagonal 4,0 .. 0,4 with the 61st stone. Colours alternate.
  fake(crlf crlf)
  run_match(--engine "${first}" --engine "${crlf}" --games 2 --out games.txt --log moves.txt)
  expect_rc(0)
  expect_text("${out}" "Game 1 (X: engine1, O: engine2, 15x15, free): engine1 wins, reason: five, 61 moves")
  expect_text("${out}" "Game 2 (X: engine2, O: engine1, 15x15, free): engine2 wins, reason: five, 61 moves")
  expect_text("${out}" "  4  X  .  .  .  .")
  expect_regex("${out}" "engine1: 1 wins, 1 losses, 0 draws; time losses 0, illegal moves 0, crashes 0, garbage 0; move time max [0-9.]+ ms, mean [0-9.]+ ms over 61 moves")
  file(READ "${WORK}/games.txt" games)
  expect_regex("${games}" "^15 free 0,0 1,0 2,0 [0-9, ]+ 14,3 0,4 # game 1 first=engine1 winner=engine1 reason=five moves=61\n15 free 0,0 [0-9, ]+ 0,4 # game 2 first=engine2 winner=engine2 reason=five moves=61\n$")
  file(READ "${WORK}/moves.txt" log)
  expect_text("${log}" "message game=1 ply=0 engine=1 text=MESSAGE fake engine ready\n")
  expect_text("${log}" "message game=1 ply=2 engine=2 text=DEBUG nodes=0\n")
  expect_regex("${log}" "\nmove game=1 ply=1 engine=1 move=0,0 elapsed_ms=[0-9]+\\.[0-9] budget_ms=200 result=ok\n")
  expect_regex("${log}" "\nmove game=2 ply=61 engine=2 move=0,4 elapsed_ms=[0-9.]+ budget_ms=200 result=ok\n")
  # --out appends.
  run_match(--engine "${first}" --engine "${first}" --out games.txt)
  file(STRINGS "${WORK}/games.txt" lines)
  list(LENGTH lines count)
  if(NOT count EQUAL 3)
    fail("games.txt has ${count} lines after a second run, expected 3")
  endif()

elseif(CASE STREQUAL "openings")
  # The first opening holds the cells that a first-empty-cell player would take first,
  # so an engine that was not given the whole position plays on a stone. The stand-in
  # also answers ERROR to a BOARD whose colours do not fit.
  file(WRITE "${WORK}/openings.txt" "# two openings\n\n15 free 7,7 0,0 8,8 1,0 7,8\n10 exact 5,5 6,6\n")
  run_match(--engine "${first}" --engine "${first}" --games 3 --openings openings.txt --out games.txt)
  expect_rc(0)
  expect_regex("${out}" "Game 1 \\(X: engine1, O: engine2, 15x15, free\\): engine. wins, reason: five, ")
  expect_regex("${out}" "Game 2 \\(X: engine2, O: engine1, 15x15, free\\): engine. wins, reason: five, ")
  expect_regex("${out}" "Game 3 \\(X: engine1, O: engine2, 10x10, exact five\\): engine. wins, reason: five, ")
  file(STRINGS "${WORK}/games.txt" lines)
  list(GET lines 0 game1)
  list(GET lines 2 game3)
  expect_regex("${game1}" "^15 free 7,7 0,0 8,8 1,0 7,8 2,0 3,0 4,0 .* reason=five ")
  expect_regex("${game3}" "^10 exact 5,5 6,6 0,0 1,0 .* reason=five ")
  # An opening that is already won is refused.
  file(WRITE "${WORK}/won.txt" "5 free 0,0 0,1 1,0 1,1 2,0 2,1 3,0 3,1 4,0\n")
  run_match(--engine "${first}" --engine "${first}" --openings won.txt)
  expect_rc(2)
  expect_text("${err}" "line 1")

elseif(CASE STREQUAL "time")
  fake(slow "slow 400")
  run_match(--engine "${first}" --engine "${slow}" --turn-ms 20 --margin-ms 50 --log moves.txt)
  expect_rc(0)
  expect_text("${out}" "engine1 wins, reason: time, 1 moves")
  expect_text("${out}" "engine2 gave no answer within 70 ms")
  expect_regex("${out}" "engine2: 0 wins, 1 losses, 0 draws; time losses 1,")
  file(READ "${WORK}/moves.txt" log)
  if(NOT log MATCHES "move game=1 ply=2 engine=2 move=none elapsed_ms=([0-9]+)\\.[0-9] budget_ms=20 result=time\n")
    fail("no time-out line in the log:\n${log}")
  endif()
  # Declared late once the budget and the margin had passed, without waiting for the answer.
  if(CMAKE_MATCH_1 LESS 70 OR CMAKE_MATCH_1 GREATER 350)
    fail("the time-out came after ${CMAKE_MATCH_1} ms")
  endif()

elseif(CASE STREQUAL "match_budget")
  # 120 ms a move against a 250 ms match budget: the third answer is due within what
  # is left of it (about 10 ms) plus the margin, and comes too late.
  fake(slow "slow 120")
  run_match(--engine "${first}" --engine "${slow}" --turn-ms 1000 --match-ms 250 --margin-ms 50 --log moves.txt)
  expect_rc(0)
  expect_text("${out}" "engine1 wins, reason: time, 5 moves")
  file(READ "${WORK}/moves.txt" log)
  expect_regex("${log}" "move game=1 ply=2 engine=2 move=1,0 elapsed_ms=[0-9.]+ budget_ms=250 result=ok\n")
  if(NOT log MATCHES "move game=1 ply=4 engine=2 move=3,0 elapsed_ms=[0-9.]+ budget_ms=([0-9]+) result=ok\n"
     OR CMAKE_MATCH_1 GREATER_EQUAL 250 OR CMAKE_MATCH_1 LESS_EQUAL 0)
    fail("the second answer's budget is not what was left of the match budget:\n${log}")
  endif()
  expect_regex("${log}" "move game=1 ply=6 engine=2 move=none elapsed_ms=[0-9.]+ budget_ms=([0-9]|10) result=time\n")

elseif(CASE STREQUAL "garbage")
  fake(garbage garbage)
  run_match(--engine "${garbage}" --engine "${first}")
  expect_rc(0)
  expect_text("${out}" "engine2 wins, reason: garbage, 0 moves")
  expect_text("${out}" "engine1 answered 'ERROR not a move'")
  expect_regex("${out}" "engine1: 0 wins, 1 losses, 0 draws; time losses 0, illegal moves 0, crashes 0, garbage 1;")

elseif(CASE STREQUAL "crash")
  fake(crash crash)
  run_match(--engine "${first}" --engine "${crash}")
  expect_rc(0)
  expect_text("${out}" "engine1 wins, reason: crash, 1 moves")
  expect_text("${out}" "engine2 crashed: it exited (exit status 3)")
  expect_regex("${out}" "engine2: 0 wins, 1 losses, 0 draws; time losses 0, illegal moves 0, crashes 1, garbage 0;")

elseif(CASE STREQUAL "illegal")
  fake(occupied occupied)
  run_match(--engine "${first}" --engine "${occupied}")
  expect_rc(0)
  expect_text("${out}" "engine1 wins, reason: illegal move, 1 moves")
  expect_text("${out}" "engine2 played 0,0, an occupied cell")
  expect_regex("${out}" "engine2: 0 wins, 1 losses, 0 draws; time losses 0, illegal moves 1, crashes 0, garbage 0;")
  fake(offboard offboard)
  run_match(--engine "${offboard}" --engine "${first}" --size 9 --out games.txt)
  expect_rc(0)
  expect_text("${out}" "engine2 wins, reason: illegal move, 0 moves")
  expect_text("${out}" "engine1 played 9,0, off the 9x9 board")
  file(READ "${WORK}/games.txt" games)
  expect_text("${games}" "9 free # game 1 first=engine1 winner=engine2 reason=illegal-move moves=0\n")

elseif(CASE STREQUAL "usage")
  foreach(bad "--size;4" "--size;21" "--games;0" "--turn-ms;0" "--turn-ms;abc" "--margin-ms;-1"
              "--match-ms;0" "--rule;renju" "--bogus" "--games" "--engine;a;--engine;b;--engine;c"
              "--openings;missing.txt")
    run_match(${bad})
    if(NOT rc STREQUAL "2")
      fail("'${bad}' exited with ${rc}, expected 2")
    endif()
    expect_text("${err}" "korvessa-match: ")
  endforeach()
  run_match(--help)
  expect_rc(0)
  expect_text("${out}" "--log FILE")
  run_match(--engine "${first}" --engine "${WORK}/no-such-engine")
  expect_rc(1)
  expect_text("${err}" "engine 2 cannot be started")

else()
  fail("unknown case")
endif()
