# Bakes the doors of one run twice, each from the committed file, and fails unless both bakes
# wrote the same bytes.
#   cmake -DROOT=<source tree> -DRAILSHOT=<railshot binary> -DWORK=<scratch folder> -DMAP=map01 -P ...
foreach(var ROOT RAILSHOT WORK MAP)
  if(NOT ${var})
    message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DRAILSHOT=<binary> -DWORK=<folder> -DMAP=<map> -P CheckBakeRepeats.cmake")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(i 1 2)
  file(COPY_FILE ${ROOT}/content/Resources/Runs/${MAP}.run.json ${WORK}/bake${i}.run.json)
  execute_process(COMMAND ${RAILSHOT} run-bake-doors ${WORK}/bake${i}.run.json --map ${MAP}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "bake ${i} of ${MAP} failed (${rc}):\n${out}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/bake1.run.json ${WORK}/bake2.run.json RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two bakes of ${MAP} wrote different files: ${WORK}/bake1.run.json ${WORK}/bake2.run.json")
endif()
message(STATUS "two bakes of ${MAP} wrote the same file")
file(REMOVE_RECURSE ${WORK})
