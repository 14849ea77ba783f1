# Runs the documents demo in a fresh folder with its own copy of the symbol folder and checks
# that it went through, that the document reopened from its archive matches the saved one and
# that no pipe is drawn with an arrow, on the first open or after the reopening, and that no
# valve lies across its pipe.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${SAMPLES}/symbols" DESTINATION "${WORK}")

execute_process(COMMAND "${DEMO}" "${SAMPLES}/vesk.par" "${SAMPLES}/models/district.mdl"
                        "${SAMPLES}/documents/district.sql"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
file(WRITE "${WORK}/output.txt" "${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the demo failed (${status}); its output is in ${WORK}/output.txt\n${err}")
endif()

string(FIND "${out}" "reopened document matches the saved one" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the reopened document differs: see ${WORK}/output.txt")
endif()
string(REGEX MATCHALL "links drawn with an arrow: [0-9]+" arrows "${out}")
if(NOT arrows STREQUAL "links drawn with an arrow: 0;links drawn with an arrow: 0")
  message(FATAL_ERROR "pipes drawn with arrows (${arrows}): see ${WORK}/output.txt")
endif()
# Every valve's symbol lies along its pipe, the diagonal pipe the refresh adds included.
string(REGEX MATCHALL "valves lying across their pipe: [0-9]+ of [0-9]+" across "${out}")
if(NOT across MATCHES "^valves lying across their pipe: 0 of [1-9][0-9]*;valves lying across their pipe: 0 of [1-9][0-9]*$")
  message(FATAL_ERROR "valves drawn across their pipes (${across}): see ${WORK}/output.txt")
endif()
# Both pictures carry the legend, laid over them where its window sits.
string(REGEX MATCHALL "legend shown" legends "${out}")
list(LENGTH legends shown)
if(NOT shown EQUAL 2)
  message(FATAL_ERROR "${shown} of the two pictures carry the legend: see ${WORK}/output.txt")
endif()
# The plan is printed on a page lying on its long side, as the plan does.
file(STRINGS "${WORK}/district_view.pdf" boxes REGEX "/MediaBox")
string(REGEX MATCH "/MediaBox \\[ *0 0 ([0-9.]+) ([0-9.]+) *\\]" box "${boxes}")
if(NOT CMAKE_MATCH_1 GREATER CMAKE_MATCH_2)
  message(FATAL_ERROR "the printed plan is not on a landscape page (${box})")
endif()
foreach(file IN ITEMS district.png district_refreshed.png)
  if(NOT EXISTS "${WORK}/${file}")
    message(FATAL_ERROR "${file} not written")
  endif()
endforeach()
