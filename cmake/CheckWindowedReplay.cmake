# Plays in a window under Xvfb on the wall clock (the driver, plus a scripted tap), then plays
# the first replay that play saved headless, and fails unless the replay's trace is the window's,
# line for line up to the frame the replay ends in (the wall time aside).
#   cmake -DRAILSHOT=<binary> -DXVFB_RUN=<xvfb-run> -DWORK=<scratch folder> -P CheckWindowedReplay.cmake
foreach(var RAILSHOT XVFB_RUN WORK)
  if(NOT ${var})
    message(FATAL_ERROR "usage: cmake -DRAILSHOT=<binary> -DXVFB_RUN=<xvfb-run> -DWORK=<folder> -P CheckWindowedReplay.cmake")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/tap.json [=[{"events": [{"frame": 200, "tap": [0.5, 0.5]}, {"frame": 420, "tap": [0.31, 0.62]}]}]=])

execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${RAILSHOT} --test-loop --frames 900
                        --input ${WORK}/tap.json --trace ${WORK}/window.jsonl --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the windowed play failed (${rc}):\n${out}")
endif()
file(GLOB replays ${WORK}/data/replays/*.json)
list(SORT replays)
if(NOT replays)
  message(FATAL_ERROR "the windowed play saved no replay:\n${out}")
endif()
list(GET replays 0 replay)
execute_process(COMMAND ${RAILSHOT} --replay ${replay} --trace ${WORK}/replay.jsonl
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay ${replay} failed (${rc}):\n${out}")
endif()

function(read_trace file out)
  file(STRINGS ${file} lines)
  list(TRANSFORM lines REPLACE ",\"wallTime\":[^,}]*" "")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
read_trace(${WORK}/window.jsonl window)
read_trace(${WORK}/replay.jsonl replayed)
list(LENGTH replayed count)
math(EXPR last "${count} - 2")  # the replay's own Exit line aside
if(last LESS 2)
  message(FATAL_ERROR "the replay's trace is too short: ${WORK}/replay.jsonl")
endif()
foreach(i RANGE ${last})
  list(GET replayed ${i} a)
  list(GET window ${i} b)
  if(NOT a STREQUAL b)
    math(EXPR n "${i} + 1")
    message(FATAL_ERROR "line ${n} differs:\n window: ${b}\n replay: ${a}")
  endif()
endforeach()
message(STATUS "the replay reproduced ${count} trace lines of the windowed play")
file(REMOVE_RECURSE ${WORK})
