# Writes the CTest lines of a GoogleTest program's suites (vesk_add_test_suites), read from
# its sources instead of from the program: listing them with --gtest_list_tests would start
# every test program once more in each build. Consecutive suites are joined until they hold
# CASES cases, and each group becomes one test,
# vesk_suites(<Suite>+<Suite>... <filter> <seconds>), the disabled suites left out. The
# seconds are a guess for CTest's order, a case taking about 0.3 s with the sanitizers.
# The last group's filter is "every case but the other groups' suites", so that a case the
# scan does not see (a test made by a macro of its own, a typed test) still runs, once.
#   cmake -D SOURCES=<file listing the sources> -D BASE=<folder of relative ones>
#         -D OUTPUT=<file> [-D CASES=<n>] -P VeskListSuites.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT CASES)
  set(CASES 1)
endif()
file(STRINGS "${SOURCES}" sources)
set(suites "")
foreach(source IN LISTS sources)
  if(NOT IS_ABSOLUTE "${source}")
    set(source "${BASE}/${source}")
  endif()
  if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR NOT EXISTS "${source}")
    continue()
  endif()
  file(READ "${source}" code)
  # TEST(Suite, Case), TEST_F(Suite, Case); TEST_P(Suite, Case) runs as <Prefix>/Suite.Case/<n>,
  # one case per parameter (counted as one here).
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])TEST(_F|_P)?[ \t\r\n]*\\([ \t\r\n]*[A-Za-z_][A-Za-z0-9_]*"
         found "${code}")
  foreach(match IN LISTS found)
    string(REGEX MATCH "TEST(_F|_P)?[ \t\r\n]*\\([ \t\r\n]*([A-Za-z0-9_]+)$" match "${match}")
    set(suite ${CMAKE_MATCH_2})
    if(CMAKE_MATCH_1 STREQUAL "_P")
      set(suite "*/${suite}")
    endif()
    if(suite MATCHES "(^|/)DISABLED_")
      continue()
    endif()
    if(NOT suite IN_LIST suites)
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    endif()
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endforeach()
endforeach()

# Groups of consecutive suites: names, filters and case counts, in order.
set(groups 0)
set(names_0 "")
set(filter_0 "")
set(count_of_0 0)
foreach(suite IN LISTS suites)
  if(count_of_${groups} GREATER_EQUAL CASES)
    math(EXPR groups "${groups} + 1")
    set(names_${groups} "")
    set(filter_${groups} "")
    set(count_of_${groups} 0)
  endif()
  string(REPLACE "*/" "" name "${suite}")
  if(names_${groups} STREQUAL "")
    set(names_${groups} "${name}")
    set(filter_${groups} "${suite}.*")
  else()
    string(APPEND names_${groups} "+${name}")
    string(APPEND filter_${groups} ":${suite}.*")
  endif()
  math(EXPR count_of_${groups} "${count_of_${groups}} + ${count_${suite}}")
endforeach()

# A small last group joins the one before: a process of its own would cost more than its
# cases gain from running beside the others.
if(groups GREATER 0)
  math(EXPR small "${CASES} / 2")
  if(count_of_${groups} LESS small)
    math(EXPR last "${groups} - 1")
    string(APPEND names_${last} "+${names_${groups}}")
    string(APPEND filter_${last} ":${filter_${groups}}")
    math(EXPR count_of_${last} "${count_of_${last}} + ${count_of_${groups}}")
    set(groups ${last})
  endif()
endif()

set(text "")
if(suites STREQUAL "")
  # Nothing the scan knows: one test runs the whole program.
  string(APPEND text "vesk_suites(\"all\" \"*\" 1)\n")
else()
  set(others "")
  foreach(group RANGE ${groups})
    if(group LESS groups)
      string(APPEND others ":${filter_${group}}")
      set(filter "${filter_${group}}")
    elseif(groups EQUAL 0)
      set(filter "*")
    else()
      string(SUBSTRING "${others}" 1 -1 others)
      set(filter "-${others}")
    endif()
    math(EXPR seconds "(${count_of_${group}} * 3 + 9) / 10")
    string(APPEND text "vesk_suites(\"${names_${group}}\" \"${filter}\" ${seconds})\n")
  endforeach()
endif()
# Written only when it changes, so that CTest's files stay as they were after a relink.
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
