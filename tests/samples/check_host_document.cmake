# Makes the district session folder, runs the host program on it with the
# document "Riverside" and checks what it printed, in order.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${SAMPLES}/symbols" DESTINATION "${WORK}")
execute_process(COMMAND "${MAKE_SESSION}" "${SAMPLES}/documents/district.sql"
                        "${SAMPLES}/models/district.mdl" "${SAMPLES}/vesk.par" district
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the district session folder was not made (${status})\n${err}")
endif()
execute_process(COMMAND "${HOST}" district/district.ini District Riverside
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
file(WRITE "${WORK}/output.txt" "${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the host failed (${status}); its output is in ${WORK}/output.txt\n${err}")
endif()
# 121 junctions and 60 valves on pipes are nodes; 220 pipes are links.
set(from 0)
foreach(expected IN ITEMS "host: session open yes" "host: graphic type Junction"
                          "host: graphic type Pipe" "host: graphic type Valve"
                          "event: BeforeOpenDocument \"District\" \"Riverside\""
                          "event: OnOpenDocument" "event: OnOpenView"
                          "host: document District::#::Riverside opened: 181 nodes, 220 links"
                          "event: OnCloseSession" "event: OnCloseDocument" "event: OnCloseView")
  string(SUBSTRING "${out}" ${from} -1 rest)
  string(FIND "${rest}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${expected}\" missing or out of order in ${WORK}/output.txt")
  endif()
  math(EXPR from "${from} + ${at}")
endforeach()
