# Runs the host program on a fresh copy of the sample session and checks the
# events it printed, in order.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/session")
file(GLOB session_files "${SAMPLES}/session/plant.*")
file(COPY ${session_files} DESTINATION "${WORK}/session")
execute_process(COMMAND "${HOST}" session/plant.ini
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
file(WRITE "${WORK}/output.txt" "${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the host failed (${status}); its output is in ${WORK}/output.txt\n${err}")
endif()
set(from 0)
foreach(expected IN ITEMS "event: BeforeInitSession" "event: OnInitSession" "event: OnOpenSession"
                          "event: OnRefreshToolbar" "host: session open yes"
                          "event: OnCloseSession")
  string(SUBSTRING "${out}" ${from} -1 rest)
  string(FIND "${rest}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${expected}\" missing or out of order in ${WORK}/output.txt")
  endif()
  math(EXPR from "${from} + ${at}")
endforeach()
