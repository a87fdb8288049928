# Helpers that every library, test, benchmark and fuzz target is declared with.

add_custom_target(header_check)
add_custom_target(sanitize_tests)
add_custom_target(fuzz_targets)

# Precompiled headers (docs/building.md, Build options): the standard library's headers that
# most sources read, and for test programs GoogleTest and GoogleMock, compiled once per build
# for each kind of source and read first by every source of that kind: kelvane_pch_optimized
# (benchmark and fuzz programs; libraries and the application only in batches) and
# kelvane_pch_tests (test programs, fuzz replay; -O0). Never a header of ours, so that a source
# that lacks one of our includes still fails. A source compiled on its own proves that its own
# header, which it includes first, compiles on its own only when it reads no set: so outside
# batches the libraries and the application read none, and the header check compiles the
# headers whose sources read one. A precompiled header is used only with the options it was
# made with: every source is compiled -fPIC (Qt's targets ask for it), so the kinds differ only
# in their optimization, and g++ takes the targets' own macros as long as the headers inside
# do not read them (-Winvalid-pch, an error in CI, says when one does).
set(KELVANE_PCH_STANDARD <algorithm> <cstdint> <cstring> <functional> <map> <memory> <optional>
  <string> <utility> <vector>)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/kelvane_pch.cpp CONTENT "")
add_library(kelvane_pch_optimized OBJECT ${CMAKE_BINARY_DIR}/kelvane_pch.cpp)
target_precompile_headers(kelvane_pch_optimized PRIVATE ${KELVANE_PCH_STANDARD})
add_library(kelvane_pch_tests OBJECT ${CMAKE_BINARY_DIR}/kelvane_pch.cpp)
target_link_libraries(kelvane_pch_tests PRIVATE GTest::gmock)
target_compile_options(kelvane_pch_tests PRIVATE -O0)
target_precompile_headers(kelvane_pch_tests PRIVATE ${KELVANE_PCH_STANDARD} <gtest/gtest.h>)

# kelvane_precompiled_headers(<target> LIBRARY|PROGRAM|TESTS): the sources of <target> read the
# precompiled headers of their kind (above). LIBRARY: sources with headers of their own, which
# read the optimized set only in batches; PROGRAM: optimized sources without such headers.
# With clang, only the libFuzzer programs read sets: clang names the set by its path in the build
# folder behind -Xclang, where the compiler cache leaves it absolute, so a build in another folder
# would find no source that reads one in the cache; in the sanitizer build's batches of 64 a set
# saves only about a sixth.
function(kelvane_precompiled_headers target kind)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT KELVANE_FUZZ)
    return()
  endif()
  if(kind STREQUAL "TESTS")
    target_precompile_headers(${target} REUSE_FROM kelvane_pch_tests)
  elseif(kind STREQUAL "PROGRAM" OR KELVANE_UNITY)
    target_precompile_headers(${target} REUSE_FROM kelvane_pch_optimized)
  endif()
endfunction()

# kelvane_library(<target> FOLDERS <dir>... [SOURCES <file>...] [LINKS <lib>...]
#                  [PRIVATE_LINKS <lib>...] [QT_TESTS] [SANITIZE] [ONE_WAY])
# One static library from the sources of the folders below libs/ (each with its linux/
# sub-folder) and the generated SOURCES; each folder's tests/ become one test executable
# labelled after the folder. QT_TESTS: the tests run in a QApplication on the offscreen
# platform. SANITIZE marks a library that reads outside input or runs threads: its tests
# also carry the label `sanitize`, which CI runs under the sanitizers (target sanitize_tests
# builds them). ONE_WAY: the FOLDERS are in a one-way order, lowest first; a folder's files
# include only its own and the earlier folders' headers (scripts/check-layering.py holds them
# to it).
function(kelvane_library target)
  cmake_parse_arguments(K "QT_TESTS;SANITIZE;ONE_WAY" "" "FOLDERS;SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  set(sources ${K_SOURCES})
  foreach(folder IN LISTS K_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS
      ${KELVANE_LIBS_DIR}/${folder}/*.cpp
      ${KELVANE_LIBS_DIR}/${folder}/linux/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  kelvane_precompiled_headers(${target} LIBRARY)
  target_include_directories(${target} PUBLIC ${KELVANE_LIBS_DIR} ${KELVANE_GENERATED_DIR})
  target_link_libraries(${target} PUBLIC ${K_LINKS} Threads::Threads PRIVATE ${K_PRIVATE_LINKS})
  target_compile_definitions(${target} PRIVATE
    KELVANE_PRODUCT_NAME="${KELVANE_PRODUCT_NAME}"
    KELVANE_BUNDLE_ID="${KELVANE_BUNDLE_ID}"
    KELVANE_VERSION="${PROJECT_VERSION}"
    KELVANE_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
  set(options)
  if(K_QT_TESTS)
    list(APPEND options QT)
  endif()
  if(K_SANITIZE)
    list(APPEND options SANITIZE)
  endif()
  foreach(folder IN LISTS K_FOLDERS)
    kelvane_tests(${folder} ${target} ${options})
  endforeach()
  kelvane_header_check(${target} ${K_FOLDERS})
endfunction()

# kelvane_public_headers(<target> <folder> <header>... [<folder> <header>...]): the headers of
# each folder of <target> (a word with a slash names the folder, from libs/; a folder right
# below libs/ is written with a slash at its end, `PRO/`) that the files of other libraries may
# include; scripts/check-layering.py holds them to it. A header that does not exist stops the
# configuration. The list becomes the target's property KELVANE_PUBLIC_HEADERS.
function(kelvane_public_headers target)
  set(headers)
  foreach(word IN LISTS ARGN)
    if(word MATCHES "/")
      string(REGEX REPLACE "/$" "" folder ${word})
    elseif(NOT EXISTS ${KELVANE_LIBS_DIR}/${folder}/${word})
      message(FATAL_ERROR "kelvane_public_headers(${target}): no header ${folder}/${word}")
    else()
      list(APPEND headers ${folder}/${word})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY KELVANE_PUBLIC_HEADERS ${headers})
endfunction()

# kelvane_assemble_resources(<source> <folder>): copies every file of <source> into <folder>
# when CMake configures. A file that names a @KELVANE_...@ variable (the schema host in the
# XSDs) is configured with it instead. Adding, changing or removing a resource re-runs CMake
# at the next build, so the folder always mirrors <source>; the copy of a removed resource is
# deleted.
function(kelvane_assemble_resources source folder)
  file(GLOB resources CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${source} ${source}/*)
  set(manifest ${CMAKE_BINARY_DIR}/resources.manifest)
  if(EXISTS ${manifest})
    file(STRINGS ${manifest} copied)
    foreach(name IN LISTS copied)
      if(NOT name IN_LIST resources)
        file(REMOVE ${folder}/${name})
      endif()
    endforeach()
  endif()
  foreach(name IN LISTS resources)
    file(STRINGS ${source}/${name} placeholder LIMIT_COUNT 1 REGEX "@KELVANE_[A-Z_]+@")
    if(placeholder)
      configure_file(${source}/${name} ${folder}/${name} @ONLY)
    else()
      configure_file(${source}/${name} ${folder}/${name} COPYONLY)
    endif()
  endforeach()
  list(JOIN resources "\n" lines)
  file(WRITE ${manifest} "${lines}\n")
endfunction()

# kelvane_xsd_sources(<variable> FOLDER <dir> SCHEMAS <schema>=<namespace>...)
# Compiles each <schema>.xsd of the assembled resource folder with xsdcxx into
# <build>/generated/<dir>/<prefix>_<schema>.h/.cpp (prefix: the folder in lower case), its
# target namespace mapped to the C++ namespace <namespace>; the bindings use wide
# characters and can be serialized; their include guards are named after the file, not after
# the folder the schema lies in, so the same commit generates the same text in any build
# folder. Editing the XSD regenerates them. The generated .cpp
# files are appended to <variable>; include the headers as "<dir>/<prefix>_<schema>.h".
# CUSTOM <schema>=<type>=<header>... : the schema's <type> is the hand-written class of that
# header (included at the end of the generated one) instead of a generated class.
function(kelvane_xsd_sources variable)
  cmake_parse_arguments(K "" "FOLDER" "SCHEMAS;CUSTOM" ${ARGN})
  find_program(XSDCXX_PROGRAM xsdcxx REQUIRED)
  string(TOLOWER ${K_FOLDER} prefix)
  set(output ${KELVANE_GENERATED_DIR}/${K_FOLDER})
  file(MAKE_DIRECTORY ${output})
  set(sources ${${variable}})
  foreach(entry IN LISTS K_SCHEMAS)
    string(REPLACE "=" ";" entry ${entry})
    list(GET entry 0 schema)
    list(GET entry 1 namespace)
    set(xsd ${KELVANE_RESOURCES_DIR}/${schema}.xsd)
    file(STRINGS ${xsd} uri REGEX "targetNamespace=\"[^\"]+\"")
    string(REGEX REPLACE ".*targetNamespace=\"([^\"]+)\".*" "\\1" uri "${uri}")
    set(custom)
    foreach(type IN LISTS K_CUSTOM)
      if(type MATCHES "^${schema}=([^=]+)=(.+)$")
        list(APPEND custom --custom-type ${CMAKE_MATCH_1} --hxx-epilogue "#include \"${CMAKE_MATCH_2}\"")
      endif()
    endforeach()
    add_custom_command(
      OUTPUT ${output}/${prefix}_${schema}.h ${output}/${prefix}_${schema}.cpp
      COMMAND ${XSDCXX_PROGRAM} cxx-tree --std c++11 --char-type wchar_t
        --generate-serialization --generate-wildcard --root-element-all ${custom}
        --namespace-map ${uri}=${namespace} --guard-prefix KELVANE
        --hxx-regex "/.+/${prefix}_${schema}.h/" --cxx-regex "/.+/${prefix}_${schema}.cpp/"
        --hxx-prologue-file ${CMAKE_SOURCE_DIR}/cmake/xsd_HeaderPrologue.h
        --hxx-epilogue-file ${CMAKE_SOURCE_DIR}/cmake/xsd_HeaderEpilogue.h
        --output-dir ${output} ${xsd}
      DEPENDS ${xsd} ${XSDCXX_PROGRAM}
        ${CMAKE_SOURCE_DIR}/cmake/xsd_HeaderPrologue.h ${CMAKE_SOURCE_DIR}/cmake/xsd_HeaderEpilogue.h
      COMMENT "Generating the ${namespace} bindings from ${schema}.xsd"
      VERBATIM)
    list(APPEND sources ${output}/${prefix}_${schema}.cpp ${output}/${prefix}_${schema}.h)
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# kelvane_header_check(<target> <folder>...): every header of the folders (with their linux/
# and tests/ sub-folders) compiles on its own. Without batches a header with a source file of
# its name outside a tests/ folder is compiled on its own by that file, whose first line of
# code includes it (scripts/check-own-header.py holds every source file to this) and which
# reads no precompiled header; each other header, and with batches every header, becomes a
# source of its own in <target>_headers, which the header_check target builds.
function(kelvane_header_check target)
  set(headers)
  set(test_dirs)
  foreach(folder IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS
      ${KELVANE_LIBS_DIR}/${folder}/*.h
      ${KELVANE_LIBS_DIR}/${folder}/linux/*.h
      ${KELVANE_LIBS_DIR}/${folder}/tests/*.h)
    list(APPEND headers ${found})
    list(APPEND test_dirs ${KELVANE_LIBS_DIR}/${folder}/tests)
  endforeach()
  kelvane_header_sources(sources ${KELVANE_LIBS_DIR} ${headers})
  kelvane_header_objects(${target}_headers SOURCES ${sources}
    LINKS ${target} $<TARGET_PROPERTY:${target},LINK_LIBRARIES> tst GTest::gmock
    INCLUDES ${test_dirs})
endfunction()

# kelvane_header_sources(<variable> <root> <header>...): for each header (without batches: each
# header but those with a source file of their name outside a tests/ folder, whose sources
# read no precompiled header), a generated source <build>/header_check/<path below root>.cpp
# that includes it as "<path below root>"; their list goes into <variable>.
function(kelvane_header_sources variable root)
  set(sources)
  foreach(header IN LISTS ARGN)
    string(REGEX REPLACE "\\.h$" ".cpp" own_source ${header})
    if(EXISTS ${own_source} AND NOT KELVANE_UNITY AND NOT header MATCHES "/tests/[^/]+\\.h$")
      continue()
    endif()
    file(RELATIVE_PATH name ${root} ${header})
    set(source ${CMAKE_BINARY_DIR}/header_check/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${name}\"\n")
    list(APPEND sources ${source})
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# kelvane_header_objects(<target> SOURCES <source>... LINKS <lib>... INCLUDES <dir>...): the
# objects of the header check, which the header_check target builds (none without sources).
# They prove that each header compiles on its own and nothing more, so they are compiled
# without optimization or debug information.
function(kelvane_header_objects target)
  cmake_parse_arguments(K "" "" "SOURCES;LINKS;INCLUDES" ${ARGN})
  if(NOT K_SOURCES)
    return()
  endif()
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${K_SOURCES})
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${target} PRIVATE ${K_LINKS})
  target_include_directories(${target} PRIVATE ${K_INCLUDES})
  target_compile_options(${target} PRIVATE -O0 -g0)
  add_dependencies(header_check ${target})
endfunction()

# kelvane_tests(<folder> <target> [QT] [SANITIZE]): the GoogleTest executable of libs/<folder>/tests, linked
# with the library's target and the tests' support target (tst, libs/TST), whose main
# (tst_main, cmake/TestMain.cpp) runs the tests in a home of the run's own.
# QT: its main (cmake/QtTestMain.cpp) also makes one QApplication, and CTest runs it with
# QT_QPA_PLATFORM=offscreen.
# SANITIZE: its tests also carry the label `sanitize`.
function(kelvane_tests folder target)
  cmake_parse_arguments(K "QT;SANITIZE" "" "" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${KELVANE_LIBS_DIR}/${folder}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  string(TOLOWER ${folder} label)
  string(REPLACE "/" "_" label ${label})
  set(exe ${label}_tests)
  set(qt_properties)
  add_executable(${exe} ${tests})
  if(K_QT)
    target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/QtTestMain.cpp)
    target_link_libraries(${exe} PRIVATE ${target} tst Qt6::Widgets Qt6::Test GTest::gmock GTest::gtest)
    # A property of its own: the discovery script cannot keep a list in ENVIRONMENT.
    set(qt_properties ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  else()
    target_link_libraries(${exe} PRIVATE ${target} tst GTest::gmock tst_main)
  endif()
  target_include_directories(${exe} PRIVATE ${KELVANE_LIBS_DIR}/${folder}/tests)
  set(options)
  if(K_SANITIZE)
    set(options SANITIZE)
  endif()
  kelvane_test_program(${exe} ${label} SOURCES ${tests} ${options} PROPERTIES ${qt_properties})
endfunction()

# How long CTest lets one of its tests run (a test, a shard of a program's tests, a script)
# before it ends it and fails it by its name, so that a hang is a failure instead of a run
# without end. Every add_test and discovered test of the project takes it as its TIMEOUT. The
# slowest took 46 s as a test of its own (`make test`), 67 s as a shard, and 162 s as a shard
# of the sanitizer build on two busy cores (win_tests/2, 2026-12-31): the limit is almost four
# times that.
set(KELVANE_TEST_TIME_LIMIT 600)

# kelvane_test_program(<exe> <label> SOURCES <file>... [SANITIZE] [PROPERTIES <name> <value>...]):
# registers a GoogleTest program with CTest under <label> (and `sanitize` with SANITIZE; the
# sanitize_tests target then builds it) with the test properties given. Test programs are
# compiled without optimization: at -O2 their sources took twice the processor time, while the
# code they test keeps the build's optimization in the libraries. Each test is its own CTest
# entry, or with KELVANE_TEST_SHARDS (and in the sanitizer build) each shard of 50 tests.
function(kelvane_test_program exe label)
  cmake_parse_arguments(K "SANITIZE" "" "SOURCES;PROPERTIES" ${ARGN})
  target_compile_options(${exe} PRIVATE -O0)
  kelvane_precompiled_headers(${exe} TESTS)
  if(K_SANITIZE)
    add_dependencies(sanitize_tests ${exe})
  endif()
  if(KELVANE_SANITIZE OR KELVANE_TEST_SHARDS)
    kelvane_test_shards(${exe} ${label} "${K_SOURCES}" "${K_SANITIZE}" ${K_PROPERTIES})
    return()
  endif()
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES
      LABELS ${label}
      ENVIRONMENT "KELVANE_RESOURCES=${KELVANE_RESOURCES_DIR}"
      TIMEOUT ${KELVANE_TEST_TIME_LIMIT}
      ${K_PROPERTIES})
  if(K_SANITIZE)
    # The discovered tests exist only once CTest has read the discovery's script, and a list
    # does not survive its PROPERTIES: a script of our own, read after it, sets both labels.
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${exe}_sanitize.cmake)
    file(WRITE ${script} "if(${exe}_TESTS)\n"
      "  set_tests_properties(\${${exe}_TESTS} PROPERTIES LABELS \"${label};sanitize\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

# kelvane_test_shards(<exe> <label> <sources> <sanitize> [<properties>]): a test program runs in
# a few shards of its tests (GoogleTest's own sharding) instead of once per test: every start
# of a program costs about 0.08 s of processor time (0.4 s sanitized), which per test was a
# large part of CI's test runs. One shard per 50 tests its sources declare.
function(kelvane_test_shards exe label sources sanitize)
  set(count 0)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} declared REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    list(LENGTH declared n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  math(EXPR shards "${count} / 50 + 1")
  set(labels ${label})
  if(sanitize)
    list(APPEND labels sanitize)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name ${exe}/${index})
    add_test(NAME ${name} COMMAND ${exe})
    set(environment KELVANE_RESOURCES=${KELVANE_RESOURCES_DIR} GTEST_TOTAL_SHARDS=${shards}
      GTEST_SHARD_INDEX=${index} ${KELVANE_SANITIZER_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES
      LABELS "${labels}"
      ENVIRONMENT "${environment}"
      TIMEOUT ${KELVANE_TEST_TIME_LIMIT}
      ${ARGN})
  endforeach()
endfunction()

# kelvane_bench(<name> SOURCES <file>... LINKS <lib>... [RESOURCES] [INCLUDES <dir>...]
#               [OPTIONS <option>...]): a Google Benchmark, whose sources define its entry point
# with KELVANE_BENCH_MAIN(<name>) (bench_Main.h). Declared in the folder of bench/ of the
# library it measures, whose sources include the headers shared by several folders (at the top
# of bench/) by name. With KELVANE_BENCH=ON it is an optimized program of its own,
# bench_<name>, which `make bench` runs; with CHECK its sources join the one check program
# (kelvane_bench_check). RESOURCES: it reads the build's resource folder
# (KELVANE_RESOURCES_DIR); INCLUDES: more include folders; OPTIONS: more compile options. The
# check program takes the links, folders and options of every benchmark.
function(kelvane_bench name)
  cmake_parse_arguments(K "RESOURCES" "" "SOURCES;LINKS;INCLUDES;OPTIONS" ${ARGN})
  if(KELVANE_BENCH STREQUAL "CHECK")
    set(sources)
    foreach(source IN LISTS K_SOURCES)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND sources ${source})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY KELVANE_BENCH_SOURCES ${sources})
    if(K_RESOURCES)
      set_property(GLOBAL APPEND PROPERTY KELVANE_BENCH_RESOURCE_SOURCES ${sources})
    endif()
    set_property(GLOBAL APPEND PROPERTY KELVANE_BENCH_LINKS ${K_LINKS})
    set_property(GLOBAL APPEND PROPERTY KELVANE_BENCH_INCLUDES ${K_INCLUDES})
    set_property(GLOBAL APPEND PROPERTY KELVANE_BENCH_OPTIONS ${K_OPTIONS})
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${K_SOURCES})
  # tst: the private folder the program keeps its files in (bench_Main.h).
  target_link_libraries(bench_${name} PRIVATE ${K_LINKS} tst benchmark::benchmark)
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench ${K_INCLUDES})
  target_compile_options(bench_${name} PRIVATE ${K_OPTIONS})
  kelvane_precompiled_headers(bench_${name} PROGRAM)
  if(K_RESOURCES)
    target_compile_definitions(bench_${name} PRIVATE
      KELVANE_RESOURCES_DIR="${KELVANE_RESOURCES_DIR}")
  endif()
endfunction()

# kelvane_bench_check(): with KELVANE_BENCH=CHECK (CI, which runs no benchmark), the one program
# that proves the benchmarks build: the sources of all kelvane_bench calls and bench_Check.cpp,
# compiled without optimization and linked once, instead of a program per benchmark,
# each reading Google Benchmark and the standard headers again. Called at the end of
# bench/CMakeLists.txt (deferred), after the last kelvane_bench of its folders.
function(kelvane_bench_check)
  if(NOT KELVANE_BENCH STREQUAL "CHECK")
    return()
  endif()
  foreach(kind IN ITEMS sources links includes options)
    string(TOUPPER ${kind} property)
    get_property(${kind} GLOBAL PROPERTY KELVANE_BENCH_${property})
    list(REMOVE_DUPLICATES ${kind})
  endforeach()
  find_package(benchmark REQUIRED)
  set(main ${CMAKE_SOURCE_DIR}/bench/bench_Check.cpp)
  add_executable(bench_check ${main} ${sources})
  # Source by source also in a build with batches, as CI compiles it: file-local names repeat
  # from one benchmark to the next.
  set_target_properties(bench_check PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(bench_check PRIVATE ${links} benchmark::benchmark)
  target_include_directories(bench_check PRIVATE ${CMAKE_SOURCE_DIR}/bench ${includes})
  target_compile_definitions(bench_check PRIVATE KELVANE_BENCH_CHECK)
  # Only the sources that read the resource folder are told its path: a path of the build folder
  # on the command line of every source would keep a build in another folder from finding any of
  # them in the compiler cache.
  get_property(resource_sources GLOBAL PROPERTY KELVANE_BENCH_RESOURCE_SOURCES)
  set_property(SOURCE ${resource_sources} APPEND PROPERTY COMPILE_DEFINITIONS
    KELVANE_RESOURCES_DIR="${KELVANE_RESOURCES_DIR}")
  target_compile_options(bench_check PRIVATE -O0 ${options})
  # A precompiled header of its own, with Google Benchmark, which every benchmark reads; so the
  # header check compiles each of the benchmarks' headers on its own.
  target_precompile_headers(bench_check PRIVATE ${KELVANE_PCH_STANDARD} <benchmark/benchmark.h>)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.h)
  kelvane_header_sources(header_sources ${CMAKE_SOURCE_DIR}/bench ${headers})
  kelvane_header_objects(bench_headers SOURCES ${header_sources}
    LINKS ${links} benchmark::benchmark INCLUDES ${includes} ${CMAKE_SOURCE_DIR}/bench)
endfunction()

# kelvane_fuzz(<name> SOURCES <file>... LINKS <lib>... [RESOURCES]): a libFuzzer target, whose
# sources define its entry point with KELVANE_FUZZ_TARGET(<name>, data, size) (fuzz_Target.h,
# at the top of fuzz/, included by name). Declared in the folder of fuzz/ of the library it
# reads, with its seed corpus in corpus/<name>/ of that folder. With KELVANE_FUZZ it is a
# libFuzzer program (scripts/run-fuzzers.sh runs it, `make fuzz`); without, its sources join
# the one replay program (kelvane_fuzz_replay). Either way CTest replays the corpus through it.
# RESOURCES: it reads the build's resource folder.
function(kelvane_fuzz name)
  cmake_parse_arguments(K "RESOURCES" "" "SOURCES;LINKS" ${ARGN})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(KELVANE_FUZZ)
    add_executable(fuzz_${name} ${K_SOURCES})
    kelvane_precompiled_headers(fuzz_${name} PROGRAM)
    target_link_libraries(fuzz_${name} PRIVATE ${K_LINKS})
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    if(K_RESOURCES)
      target_compile_definitions(fuzz_${name} PRIVATE
        KELVANE_RESOURCES_DIR="${KELVANE_RESOURCES_DIR}")
    endif()
    add_dependencies(fuzz_targets fuzz_${name})
    # -runs=0: the corpus is run once and nothing is added to it.
    set(replay fuzz_${name} -runs=0 ${corpus})
  else()
    list(TRANSFORM K_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_property(GLOBAL APPEND PROPERTY KELVANE_FUZZ_SOURCES ${K_SOURCES})
    if(K_RESOURCES)
      set_property(GLOBAL APPEND PROPERTY KELVANE_FUZZ_RESOURCE_SOURCES ${K_SOURCES})
    endif()
    set_property(GLOBAL APPEND PROPERTY KELVANE_FUZZ_LINKS ${K_LINKS})
    set(replay fuzz_replay ${name} ${corpus})
  endif()
  add_test(NAME fuzz_${name} COMMAND ${replay})
  set(environment KELVANE_RESOURCES=${KELVANE_RESOURCES_DIR} ${KELVANE_SANITIZER_ENVIRONMENT})
  set_tests_properties(fuzz_${name} PROPERTIES
    LABELS "fuzz;sanitize"
    ENVIRONMENT "${environment}"
    TIMEOUT ${KELVANE_TEST_TIME_LIMIT})
endfunction()

# kelvane_fuzz_replay(): without KELVANE_FUZZ, the one program that replays every fuzz target's
# corpus (fuzz_Replay.cpp): the sources of all kelvane_fuzz calls, compiled without optimization
# (it is a test) and linked once, instead of a program per target. Its sources are compiled one
# by one also in a build with batches: CI compiles them in no other build, and each must
# compile on its own as its libFuzzer program does. Called at the end of fuzz/CMakeLists.txt
# (deferred), after the last kelvane_fuzz of its folders.
function(kelvane_fuzz_replay)
  if(KELVANE_FUZZ)
    return()
  endif()
  get_property(sources GLOBAL PROPERTY KELVANE_FUZZ_SOURCES)
  get_property(links GLOBAL PROPERTY KELVANE_FUZZ_LINKS)
  list(REMOVE_DUPLICATES links)
  add_executable(fuzz_replay ${CMAKE_SOURCE_DIR}/fuzz/fuzz_Replay.cpp ${sources})
  target_link_libraries(fuzz_replay PRIVATE ${links} tst)
  target_include_directories(fuzz_replay PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  target_compile_definitions(fuzz_replay PRIVATE KELVANE_FUZZ_REPLAY)
  # As in the benchmarks' check program: the resource folder's path only where it is read.
  get_property(resource_sources GLOBAL PROPERTY KELVANE_FUZZ_RESOURCE_SOURCES)
  set_property(SOURCE ${resource_sources} APPEND PROPERTY COMPILE_DEFINITIONS
    KELVANE_RESOURCES_DIR="${KELVANE_RESOURCES_DIR}")
  target_compile_options(fuzz_replay PRIVATE -O0)
  kelvane_precompiled_headers(fuzz_replay TESTS)
  set_target_properties(fuzz_replay PROPERTIES UNITY_BUILD OFF)
  add_dependencies(sanitize_tests fuzz_replay)
  add_dependencies(fuzz_targets fuzz_replay)
endfunction()

# kelvane_relative_batches(): with KELVANE_UNITY, called once every target is declared. CMake's
# own batches include each source by its absolute path, so a build of the same commit in another
# folder would find none of them in the compiler cache. Each target that CMake would batch gets
# batches of its own instead, <build>/batches/<target>/<n>.cpp, of up to 64 of its C++ sources in
# their order, each included by its path relative to the batch (the build folder lies below the
# checkout); the paths that __FILE__ and the line tables name are mapped back to those of a
# source compiled on its own. Left to CMake, as CMake leaves them out of its batches too: the
# generated sources, sources with options of their own or marked SKIP_UNITY_BUILD_INCLUSION,
# and the targets whose sources moc reads (AUTOMOC).
function(kelvane_relative_batches)
  set(folders ${CMAKE_SOURCE_DIR})
  set(targets)
  while(folders)
    list(POP_FRONT folders folder)
    get_property(found DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${found})
    list(APPEND folders ${below})
  endwhile()
  foreach(target IN LISTS targets)
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(type ${target} TYPE)
    if(NOT unity OR automoc OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(kept)
    set(batched)
    foreach(source IN LISTS sources)
      set(own FALSE)
      if(NOT source MATCHES "\\$<" AND source MATCHES "\\.(cpp|cc|cxx)$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE path)
        set(own TRUE)
        foreach(property IN ITEMS GENERATED SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY
                                  COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS
                                  INCLUDE_DIRECTORIES)
          get_source_file_property(value ${path} DIRECTORY ${folder} ${property})
          if(value)
            set(own FALSE)
          endif()
        endforeach()
      endif()
      if(own)
        list(APPEND batched ${path})
      else()
        list(APPEND kept ${source})
      endif()
    endforeach()
    if(NOT batched)
      continue()
    endif()
    set(batches ${CMAKE_BINARY_DIR}/batches/${target})
    cmake_path(RELATIVE_PATH CMAKE_SOURCE_DIR BASE_DIRECTORY ${batches} OUTPUT_VARIABLE up)
    set(number 0)
    set(count 0)
    set(text "")
    list(LENGTH batched total)
    foreach(path IN LISTS batched)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${batches} OUTPUT_VARIABLE relative)
      string(APPEND text "#include \"${relative}\"\n")
      math(EXPR count "${count} + 1")
      math(EXPR total "${total} - 1")
      if(count EQUAL 64 OR total EQUAL 0)
        file(CONFIGURE OUTPUT ${batches}/${number}.cpp CONTENT "${text}")
        list(APPEND kept ${batches}/${number}.cpp)
        math(EXPR number "${number} + 1")
        set(count 0)
        set(text "")
      endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept})
    set_property(TARGET ${target} PROPERTY UNITY_BUILD OFF)
    # A path below the checkout as a batch reaches it names it as from the checkout's root; the
    # last map that matches wins (g++), the longest (clang).
    target_compile_options(${target} PRIVATE -ffile-prefix-map=${batches}/${up}/=)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endforeach()
endfunction()
