# Shared build settings and helpers for every folder.

find_program(VESK_CCACHE ccache)
if(VESK_CCACHE)
  # Paths relative to the checkout, so a clone elsewhere hits the same cache; the
  # tests' precompiled header needs the two sloppiness settings.
  set(vesk_ccache_launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${VESK_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${vesk_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${vesk_ccache_launcher})
endif()

# lld links the sanitizer test programs several times faster than the default linker.
find_program(VESK_LLD ld.lld)
if(VESK_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld VESK_HAS_LLD)
  if(VESK_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# GCC 12 warns falsely on std::basic_string inserts and replaces at -O2.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

if(VESK_SANITIZE OR VESK_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# Every library carries libFuzzer's coverage hooks; only the fuzz targets link its main. The
# test build does this too, so that CI fuzzes with the objects it tests instead of compiling
# everything a second time; elsewhere the sanitizer runtime's empty hooks serve.
if(VESK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VESK_FUZZ needs clang: configure with the test or fuzz preset")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Internal libraries (the platform layers, the engine's code) are static, so the
# shipped shared libraries carry them whole. The test build makes them shared
# instead: a change to one engine file then relinks one library, not every test.
option(VESK_SHARED_INTERNALS "Build the internal libraries as shared libraries" OFF)
# Shipped libraries show only what their version scripts export. With shared
# internals every program must see the one copy of each inline variable and
# template static in those libraries, so nothing is hidden there.
if(NOT VESK_SHARED_INTERNALS)
  set(CMAKE_CXX_VISIBILITY_PRESET hidden)
  set(CMAKE_C_VISIBILITY_PRESET hidden)
  set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
endif()

# vesk_add_internal_library(<name> [sources...])
function(vesk_add_internal_library name)
  if(VESK_SHARED_INTERNALS)
    add_library(${name} SHARED ${ARGN})
  else()
    add_library(${name} STATIC ${ARGN})
  endif()
endfunction()

# Adds every listed subfolder that exists; folders appear as their code does.
function(vesk_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# vesk_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One test executable per area, its cases registered one by one with CTest.
function(vesk_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock
                                        vesk_test_options)
  # GoogleTest's headers are most of a test file's compile time: compiled once, in
  # a program of its own so that it has the tests' code-generation flags.
  if(NOT TARGET vesk_test_pch)
    add_executable(vesk_test_pch ${PROJECT_SOURCE_DIR}/tests/support/test_pch.cpp)
    target_link_libraries(vesk_test_pch PRIVATE GTest::gtest GTest::gtest_main GTest::gmock
                                                vesk_test_options)
    target_precompile_headers(vesk_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  # C files among the sources (header checks) take no C++ header.
  set(c_sources ${T_SOURCES})
  list(FILTER c_sources INCLUDE REGEX "\\.c$")
  if(c_sources)
    set_source_files_properties(${c_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  target_precompile_headers(${name} REUSE_FROM vesk_test_pch)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "VESK_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# vesk_add_tests_by_prefix(<name> PREFIXES <prefix...> LIBS <targets...>)
# One test executable from the files <prefix>_*_test.cpp of the current folder, so
# that several areas can share a folder and still link apart.
function(vesk_add_tests_by_prefix name)
  cmake_parse_arguments(T "" "" "PREFIXES;LIBS" ${ARGN})
  set(sources)
  foreach(prefix IN LISTS T_PREFIXES)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}_*_test.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    vesk_add_test(${name} SOURCES ${sources} LIBS ${T_LIBS})
  endif()
endfunction()

# vesk_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(vesk_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
endfunction()
