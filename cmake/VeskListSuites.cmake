# Writes the CTest lines of a GoogleTest program's suites: vesk_suite(<Suite>) for each suite
# the program lists, the disabled ones left out (vesk_add_test_suites).
#   cmake -D PROGRAM=<program> -D OUTPUT=<file> -P VeskListSuites.cmake
execute_process(COMMAND ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE listing
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${errors}${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with a dot, before any comment.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    if(NOT suite MATCHES "(^|/)DISABLED_")
      string(APPEND text "vesk_suite(\"${suite}\")\n")
    endif()
  endif()
endforeach()
if(text STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} lists no tests")
endif()
file(WRITE ${OUTPUT} "${text}")
