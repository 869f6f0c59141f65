# Plays headless from a fresh data folder with the given options (an input script, the driver)
# and fails unless the settings store, the trace and the log it leaves match every expected
# pattern and the trace matches none of the rejected ones. Lists are separated by "|".
#   cmake -DRAILSHOT=<binary> -DWORK=<scratch folder> -DARGS=<option|...> [-DEXPECT_STORE=<regex|...>]
#         [-DEXPECT_TRACE=<regex|...>] [-DREJECT_TRACE=<regex|...>] [-DEXPECT_LOG=<regex|...>]
#         [-DCOINS_ARE_TAKEN_COINS=ON] [-DCONTENT=<folder> -DCONTENT_WITHOUT=<file|...>] -P CheckInputScript.cmake
# COINS_ARE_TAKEN_COINS: the stored coin balance is the number of coins the trace shows taken.
# CONTENT_WITHOUT: plays a copy of the content folder CONTENT lacking these files (paths below it).
foreach(var RAILSHOT WORK ARGS)
  if(NOT ${var})
    message(FATAL_ERROR "usage: cmake -DRAILSHOT=<binary> -DWORK=<folder> -DARGS=<options> [-DEXPECT_STORE=...] "
                        "[-DEXPECT_TRACE=...] [-DREJECT_TRACE=...] [-DEXPECT_LOG=...] -P CheckInputScript.cmake")
  endif()
endforeach()
foreach(var ARGS EXPECT_STORE EXPECT_TRACE REJECT_TRACE EXPECT_LOG CONTENT_WITHOUT)
  string(REPLACE "|" ";" ${var} "${${var}}")
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(CONTENT_WITHOUT)
  file(COPY ${CONTENT}/ DESTINATION ${WORK}/content)
  foreach(missing ${CONTENT_WITHOUT})
    if(NOT EXISTS ${WORK}/content/${missing})
      message(FATAL_ERROR "the content has no ${missing} to leave out")
    endif()
    file(REMOVE ${WORK}/content/${missing})
  endforeach()
  set(ENV{RAILSHOT_CONTENT} ${WORK}/content)
endif()
execute_process(COMMAND ${RAILSHOT} --headless ${ARGS} --trace ${WORK}/trace.jsonl --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the play failed (${rc}):\n${out}")
endif()
file(READ ${WORK}/data/settings.json store)
file(READ ${WORK}/trace.jsonl trace)
file(READ ${WORK}/data/railshot.log log)

# Fails unless `text` (what `what` names) matches every pattern, or with REJECT none of them.
function(check what text patterns)
  foreach(pattern ${patterns})
    if(ARGN STREQUAL "REJECT" AND text MATCHES "${pattern}")
      message(FATAL_ERROR "${what} holds ${pattern}")
    elseif(NOT ARGN STREQUAL "REJECT" AND NOT text MATCHES "${pattern}")
      message(FATAL_ERROR "${what} lacks ${pattern}")
    endif()
  endforeach()
endfunction()
check("the store ${WORK}/data/settings.json" "${store}" "${EXPECT_STORE}")
check("the trace ${WORK}/trace.jsonl" "${trace}" "${EXPECT_TRACE}")
check("the trace ${WORK}/trace.jsonl" "${trace}" "${REJECT_TRACE}" REJECT)
check("the log ${WORK}/data/railshot.log" "${log}" "${EXPECT_LOG}")
if(COINS_ARE_TAKEN_COINS)
  string(REGEX MATCHALL "\"event\":\"CollectableClicked\"" taken "${trace}")
  list(LENGTH taken count)
  if(NOT store MATCHES "\"CSV_CoinsAmount\": {[^}]*\"string\": \"${count}\"")
    message(FATAL_ERROR "the trace shows ${count} coins taken, the store holds another balance:\n${store}")
  endif()
endif()
