# Shared build settings and helpers for every folder.

find_program(VESK_CCACHE ccache)
if(VESK_CCACHE)
  # Through a launcher that makes paths relative to the checkout, so that a clone elsewhere
  # hits the same cache, and builds precompiled headers itself (see the script).
  set(CMAKE_C_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/compile-launcher)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${PROJECT_SOURCE_DIR}/cmake/compile-launcher)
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

# Components register their classes when their shared library loads (the object model, the
# tool and link components), and a program may list one it never calls by symbol. GCC's driver
# here links with --as-needed unless sanitizing, which would drop such a library in Release
# only: every library a target lists stays needed, in every build.
add_link_options(LINKER:--no-as-needed)

# Every shared library names the libraries it calls: one that leans on a symbol of a library it
# does not link (one above it, or the program's) fails to link instead of loading by luck. A
# sanitized library's calls into the sanitizers' runtime stay undefined until a program links
# that runtime, so there the check is scripts/check-duplicates', which reads each library's
# undefined symbols and leaves out the sanitizers' own.
if(NOT (VESK_SANITIZE OR VESK_FUZZ))
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined -Wl,-z,defs")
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

# Internal libraries (the platform layers, the engine's code, the object model's and the
# components' layers) are shared in every build, so that each exists once in a process: a
# program and the libraries it loads share one copy of every registry, presenter and handle
# table (scripts/check-duplicates proves it). A change to one file then also relinks one
# library, not every test. The shipped libraries still export only what their version
# scripts name; the internal ones export everything, since their users are each other.

# Only the public libraries (veskv61, CVO22) install into the library folder. The internal ones,
# whose names are the project's business, go into a folder of its own below it, so that no
# other software's library of the same name meets them. Run paths relative to each library find
# the rest: a public library looks in that folder and beside itself (CVO22 loads veskv61), an
# internal one beside itself and in the library folder above.
include(GNUInstallDirs)
set(VESK_INTERNAL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/vesk)
set(VESK_PUBLIC_RPATH "$ORIGIN/vesk" "$ORIGIN")
set(VESK_INTERNAL_RPATH "$ORIGIN" "$ORIGIN/..")

# vesk_add_internal_library(<name> [sources...])
function(vesk_add_internal_library name)
  add_library(${name} SHARED ${ARGN})
endfunction()

# vesk_version_shared_libraries(<folder> <version>)
# Gives every shared library defined in the folder and below it that has no version of its own
# that version (x.y): its file is libX.so.x.y.0, its soname libX.so.x, and libX.so, the name a
# program links against, leads to it, as distributions expect of an installed library.
function(vesk_version_shared_libraries folder version)
  string(REGEX MATCH "^[0-9]+" major "${version}")
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(has ${target} VERSION)
    if(type STREQUAL "SHARED_LIBRARY" AND NOT has)
      set_target_properties(${target} PROPERTIES VERSION ${version}.0 SOVERSION ${major})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below IN LISTS folders)
    vesk_version_shared_libraries(${below} ${version})
  endforeach()
endfunction()

# Adds every listed subfolder that exists; folders appear as their code does.
function(vesk_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# vesk_add_test(<name> [NO_UNITY] SOURCES <files...> LIBS <targets...>)
# One test executable per area, its suites registered with CTest (vesk_add_test_suites), its
# files compiled in batches (NO_UNITY: one by one; see vesk_add_test_suites).
function(vesk_add_test name)
  cmake_parse_arguments(T "NO_UNITY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock
                                        vesk_test_options)
  # GoogleTest's headers are most of a test file's compile time: compiled once, in
  # a program of its own so that it has the tests' code-generation flags.
  if(NOT TARGET vesk_test_pch)
    add_executable(vesk_test_pch ${PROJECT_SOURCE_DIR}/tests/support/test_pch.cpp)
    target_link_libraries(vesk_test_pch PRIVATE GTest::gtest GTest::gtest_main GTest::gmock
                                                vesk_test_options)
    target_precompile_headers(vesk_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>
                              ${VESK_PRECOMPILED_HEADERS})
  endif()
  # C files among the sources (header checks) take no C++ header.
  set(c_sources ${T_SOURCES})
  list(FILTER c_sources INCLUDE REGEX "\\.c$")
  if(c_sources)
    set_source_files_properties(${c_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  target_precompile_headers(${name} REUSE_FROM vesk_test_pch)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  if(T_NO_UNITY)
    vesk_add_test_suites(${name} NO_UNITY)
  else()
    vesk_add_test_suites(${name})
  endif()
endfunction()

# Test files per compile unit in a test program. A test file is mostly GoogleTest's macros
# expanded and its own templates instantiated; compiling several files as one unit does that
# work for what they share once. Bigger batches save more, but recompile more after an edit.
set(VESK_TEST_UNITY_BATCH 8 CACHE STRING "Test files compiled together as one unit (0: all)")

# Cases per CTest test, at least: a program's neighbouring suites are joined until they hold
# as many (1: a test per suite).
set(VESK_TEST_CASES_PER_PROCESS 30 CACHE STRING "GoogleTest cases run in one CTest test")

# vesk_add_test_suites(<executable> [NO_UNITY] [ENVIRONMENT <VAR=value...>]
#                      [FIXTURES_REQUIRED <fixture...>])
# Registers a GoogleTest program with CTest, its suites found after each build in the
# program's sources (VeskListSuites.cmake; the last test also runs any case the scan misses).
# Each test runs neighbouring suites together, at least VESK_TEST_CASES_PER_PROCESS cases,
# and is named after them: <executable>.<Suite>+<Suite>... (`ctest -R <Suite>` picks the test
# that holds a suite). A process per case, or per suite,
# would pay the program's start (the sanitizer runtime, relocating the libraries, the leak
# check at exit) hundreds of times over; the cases run in one process as they do when the
# program is run by hand. Every test gets the checkout's folders in its
# environment (VESK_SOURCE_DIR, VESK_TEST_DATA): paths given at run time, not compiled in, so
# that another checkout hits the compiler cache. One case alone:
# <executable> --gtest_filter=<Suite>.<Case>.
# The program's files are compiled VESK_TEST_UNITY_BATCH at a time, each batch one unit, so
# file-local names (anonymous namespaces, static functions, using-declarations, macros) must
# differ between the files of one program. Where two files cannot share a unit, leave one out:
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# or the whole program: NO_UNITY here or in vesk_add_test. A file with compile options of its
# own is compiled alone anyway.
function(vesk_add_test_suites name)
  cmake_parse_arguments(S "NO_UNITY" "" "ENVIRONMENT;FIXTURES_REQUIRED" ${ARGN})
  if(NOT S_NO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                                             UNITY_BUILD_BATCH_SIZE ${VESK_TEST_UNITY_BATCH})
  endif()
  set(environment VESK_SOURCE_DIR=${PROJECT_SOURCE_DIR} VESK_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data
      ${S_ENVIRONMENT})
  set(text " ENVIRONMENT [==[${environment}]==]")
  if(S_FIXTURES_REQUIRED)
    string(APPEND text " FIXTURES_REQUIRED [==[${S_FIXTURES_REQUIRED}]==]")
  endif()
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  # The seconds its cases should take are the test's cost: CTest starts the dearest first, so
  # that two slots end together. Other long tests state a COST in seconds too.
  string(CONCAT content
       "macro(vesk_suites suites filter seconds)\n"
       "  add_test(\"${name}.\${suites}\" \"$<TARGET_FILE:${name}>\" \"--gtest_filter=\${filter}\")\n"
       "  set_tests_properties(\"${name}.\${suites}\" PROPERTIES COST \${seconds} ${text})\n"
       "endmacro()\n"
       "if(EXISTS \"${suites}\")\n"
       "  include(\"${suites}\")\n"
       "else()\n"
       "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
       "endif()\n")
  file(GENERATE OUTPUT ${include} CONTENT "${content}")
  # The suites are read from the program's sources after each link (VeskListSuites.cmake).
  set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  file(GENERATE OUTPUT ${sources} CONTENT "$<JOIN:$<TARGET_PROPERTY:${name},SOURCES>,\n>\n")
  add_custom_command(TARGET ${name} POST_BUILD BYPRODUCTS ${suites}
    COMMAND ${CMAKE_COMMAND} -D SOURCES=${sources} -D BASE=$<TARGET_PROPERTY:${name},SOURCE_DIR>
            -D OUTPUT=${suites} -D CASES=${VESK_TEST_CASES_PER_PROCESS}
            -P ${PROJECT_SOURCE_DIR}/cmake/VeskListSuites.cmake
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# Qt's test library compiles its users' folders in (QT_TESTCASE_BUILDDIR, _SOURCEDIR); the tests
# find nothing through them, and they would make every checkout compile its own copies.
function(vesk_drop_qt_test_folders)
  get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${definitions}")
endfunction()

# vesk_add_tests_by_prefix(<name> [NO_UNITY] PREFIXES <prefix...> LIBS <targets...>)
# One test executable from the files <prefix>_*_test.cpp of the current folder, so
# that several areas can share a folder and still link apart.
function(vesk_add_tests_by_prefix name)
  cmake_parse_arguments(T "NO_UNITY" "" "PREFIXES;LIBS" ${ARGN})
  set(sources)
  foreach(prefix IN LISTS T_PREFIXES)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}_*_test.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources AND T_NO_UNITY)
    vesk_add_test(${name} NO_UNITY SOURCES ${sources} LIBS ${T_LIBS})
  elseif(sources)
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

# The standard headers most files include. Parsing them is most of a unit's compile time in
# a debug build, so they are precompiled: once for the libraries, once for the programs, once
# for the tests (with GoogleTest's headers).
set(VESK_PRECOMPILED_HEADERS <algorithm> <array> <cmath> <cstdint> <cstring> <filesystem>
    <fstream> <functional> <iterator> <limits> <map> <memory> <optional> <span> <string>
    <string_view> <unordered_map> <unordered_set> <utility> <vector>)

# Every target defined in a folder and the folders below it.
function(vesk_targets_below out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vesk_targets_below(below ${sub})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Files compiled together as one unit in the libraries and programs of the batched folders
# (vesk_batch_folders). A batch parses the headers its files share once; a one-file change
# recompiles its batch, and two cores need batches enough to stay busy.
set(VESK_UNITY_BATCH 8 CACHE STRING "Library files compiled together as one unit (0: all)")

# vesk_batch_folders(<folder>...): the libraries and programs defined in each folder (relative
# to the checkout) and below it compile VESK_UNITY_BATCH files a unit, as the engine's do.
# File-local names (anonymous namespaces, static functions, using-declarations, macros) must
# then differ between the files of a batch: a clash fails to compile with "redefinition" or
# "ambiguous". Rename the file-local name, or list the file in <folder>/unity_alone.txt (a
# path relative to the checkout a line; a path ending in / leaves every file below it) to
# compile it alone. Targets that set UNITY_BUILD
# themselves keep their own settings.
function(vesk_batch_folders)
  foreach(folder IN LISTS ARGN)
    set(alone)
    set(list_file ${PROJECT_SOURCE_DIR}/${folder}/unity_alone.txt)
    if(EXISTS ${list_file})
      file(STRINGS ${list_file} alone REGEX "^[^#]")
      list(TRANSFORM alone PREPEND ${PROJECT_SOURCE_DIR}/)
      set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                   ${list_file})
    endif()
    vesk_targets_below(targets ${PROJECT_SOURCE_DIR}/${folder})
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(own ${target} UNITY_BUILD)
      if(NOT type MATCHES "^(EXECUTABLE|(STATIC|SHARED|MODULE|OBJECT)_LIBRARY)$" OR own)
        continue()
      endif()
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                                 UNITY_BUILD_BATCH_SIZE ${VESK_UNITY_BATCH})
      get_target_property(source_dir ${target} SOURCE_DIR)
      get_target_property(sources ${target} SOURCES)
      foreach(source IN LISTS sources)
        if(NOT IS_ABSOLUTE ${source})
          set(source ${source_dir}/${source})
        endif()
        set(leave FALSE)
        foreach(entry IN LISTS alone)
          string(FIND "${source}" "${entry}" at)
          if(source STREQUAL entry OR (entry MATCHES "/$" AND at EQUAL 0))
            set(leave TRUE)
          endif()
        endforeach()
        if(leave)
          set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# Whether a target's link libraries, followed through, ask their users for position-independent
# code (Qt's do): a program compiled so cannot use a header precompiled for programs.
function(vesk_links_pic_users out target)
  set(pending ${target})
  set(seen)
  set(found FALSE)
  while(pending AND NOT found)
    list(POP_FRONT pending current)
    # Qt's imported targets are seen only in the folders that found Qt; all of them ask it.
    if(current MATCHES "^Qt[0-9]*::")
      set(found TRUE)
    endif()
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(options ${current} INTERFACE_COMPILE_OPTIONS)
    if(options AND "-fPIC" IN_LIST options)
      set(found TRUE)
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${current} ${property})
      if(libs)
        list(APPEND pending ${libs})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Most tests spend their time in the engine's own code (open and close, layouts): in the
# sanitizer build it compiles lightly optimized, which the sanitizers see through, with a
# precompiled header of its own since the shared ones serve unoptimized units only.
function(vesk_optimize_in_tests target)
  if(VESK_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${target} PRIVATE -O1)
    target_precompile_headers(${target} PRIVATE ${VESK_PRECOMPILED_HEADERS})
  endif()
endfunction()

# Gives every library and program of the build the precompiled standard headers, so that new
# folders get them without a line of their own. Left out: targets with their own precompiled
# header or their own compile options (a header only serves units built with its options),
# programs that their libraries make position-independent, and C files.
function(vesk_precompile_standard_headers)
  add_library(vesk_library_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
  target_precompile_headers(vesk_library_pch PRIVATE ${VESK_PRECOMPILED_HEADERS})
  add_executable(vesk_program_pch ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
  target_precompile_headers(vesk_program_pch PRIVATE ${VESK_PRECOMPILED_HEADERS})
  get_target_property(common_options vesk_library_pch COMPILE_OPTIONS)
  vesk_targets_below(targets ${PROJECT_SOURCE_DIR})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(owner vesk_program_pch)
      vesk_links_pic_users(pic ${target})
      if(pic)
        continue()
      endif()
    elseif(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      set(owner vesk_library_pch)
    else()
      continue()
    endif()
    get_target_property(imported ${target} IMPORTED)
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(headers ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(disabled ${target} DISABLE_PRECOMPILE_HEADERS)
    if(imported OR NOT options STREQUAL common_options OR headers OR reused OR disabled
       OR target MATCHES "^vesk_(library|program)_pch$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(cxx_sources ${sources})
    list(FILTER cxx_sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
    if(NOT cxx_sources)
      continue()
    endif()
    set(c_sources ${sources})
    list(FILTER c_sources INCLUDE REGEX "\\.c$")
    if(c_sources)
      set_source_files_properties(${c_sources} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endforeach()
endfunction()
