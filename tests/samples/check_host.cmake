# Runs the host program and checks what it printed, in order: on a fresh copy
# of the sample session, or, with MAKE_SESSION, on a session folder made for
# the district model, opening its document "Riverside". That folder is whole
# (its context file holds the groups the model's types need), so an error
# trace there is a fault of the folder or of the opening.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(DEFINED MAKE_SESSION)
  file(COPY "${SAMPLES}/symbols" DESTINATION "${WORK}")
  execute_process(COMMAND "${MAKE_SESSION}" "${SAMPLES}/documents/district.sql"
                          "${SAMPLES}/models/district.mdl" "${SAMPLES}/vesk.par" district
                  WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE status
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the district session folder was not made (${status})\n${err}")
  endif()
  set(arguments district/district.ini District Riverside)
  # 121 junctions and 60 valves on pipes are nodes; 220 pipes are links.
  set(expected_lines "host: session open yes" "host: graphic type Junction"
                     "host: graphic type Pipe" "host: graphic type Valve"
                     "event: BeforeOpenDocument \"District\" \"Riverside\""
                     "event: OnOpenDocument" "event: OnOpenView"
                     "host: document District::#::Riverside opened: 181 nodes, 220 links"
                     "event: OnCloseSession" "event: OnCloseDocument" "event: OnCloseView")
  set(refused_lines "event: OnTrace \"0\"")
else()
  file(MAKE_DIRECTORY "${WORK}/session")
  file(GLOB session_files "${SAMPLES}/session/plant.*")
  file(COPY ${session_files} DESTINATION "${WORK}/session")
  set(arguments session/plant.ini)
  set(expected_lines "event: BeforeInitSession" "event: OnInitSession" "event: OnOpenSession"
                     "event: OnRefreshToolbar" "host: session open yes" "event: OnCloseSession")
endif()
execute_process(COMMAND "${HOST}" ${arguments}
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
file(WRITE "${WORK}/output.txt" "${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the host failed (${status}); its output is in ${WORK}/output.txt\n${err}")
endif()
set(from 0)
foreach(expected IN LISTS expected_lines)
  string(SUBSTRING "${out}" ${from} -1 rest)
  string(FIND "${rest}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${expected}\" missing or out of order in ${WORK}/output.txt")
  endif()
  math(EXPR from "${from} + ${at}")
endforeach()
foreach(refused IN LISTS refused_lines)
  string(FIND "${out}" "${refused}" at)
  if(NOT at EQUAL -1)
    string(SUBSTRING "${out}" ${at} -1 rest)
    string(REGEX MATCH "^[^\n]*" line "${rest}")
    message(FATAL_ERROR "an error trace in ${WORK}/output.txt: ${line}")
  endif()
endforeach()
