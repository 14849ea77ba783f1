# Runs the session demo twice on a fresh copy of the sample session folder, as scripts/run
# does: the first run builds the database from its SQL text, the second reads back what the
# first saved. Each run must open the session, its data source and its model.
# With -DBUILT_DATABASE=ON the copy keeps the database the build made beside the session file,
# which must serve the same data without being built again.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/session")
file(GLOB plant "${SAMPLES}/session/plant.*" "${SAMPLES}/session/*.CGM")
if(BUILT_DATABASE)
  if(NOT EXISTS "${SAMPLES}/session/plant.db")
    message(FATAL_ERROR "the build made no ${SAMPLES}/session/plant.db")
  endif()
else()
  list(FILTER plant EXCLUDE REGEX "plant\\.db$")
endif()
file(COPY ${plant} DESTINATION "${WORK}/session")

foreach(run IN ITEMS first second)
  execute_process(COMMAND "${DEMO}" session/plant.ini
                  WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE status
                  OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  file(WRITE "${WORK}/${run}.txt" "${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${run} run failed (${status}); see ${WORK}/${run}.txt\n${err}")
  endif()
  # The demo saves the session itself: closing it asks no one anything.
  string(FIND "${err}" "Do you want" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the ${run} run asked a question nobody can answer:\n${err}")
  endif()
  foreach(expected IN ITEMS
          "session: open yes,"
          "data source Plant (plant.db), open yes, tables: networks, stations, mains"
          "model version 220, 1 document and 6 graphic types, 3 associations"
          "Station reads Plant::stations: 3 rows (S1, S2, S3)"
          "Main reads Plant::named_mains: 2 rows (M1, M2)"
          "backup plant.mdl.bak yes"
          "open no after closing")
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "\"${expected}\" missing from ${WORK}/${run}.txt")
    endif()
  endforeach()
  string(FIND "${out}" "trace 0" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "an error was traced: see ${WORK}/${run}.txt")
  endif()
  # The first run finds no saved view state: a note of the system's, not shown as a failure.
  string(FIND "${out}" "Can't open file" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "a note is shown as a failure: see ${WORK}/${run}.txt")
  endif()
  # Run from the folder above it, the session still finds its symbols beside it, and saves
  # its symbol folder as its file wrote it.
  file(STRINGS "${WORK}/session/plant.par" symbol_path REGEX "^FSymbolPath")
  if(NOT symbol_path MATCHES "\"\\.\"")
    message(FATAL_ERROR "the saved plant.par names its symbols as ${symbol_path}")
  endif()
  string(FIND "${out}" "session: built plant.db" at)
  if(BUILT_DATABASE AND NOT at EQUAL -1)
    message(FATAL_ERROR "the database was built again: see ${WORK}/${run}.txt")
  endif()
endforeach()
