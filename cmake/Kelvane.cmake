# Helpers that every library, test, benchmark and fuzz target is declared with.

add_custom_target(header_check)
add_custom_target(sanitize_tests)

# kelvane_library(<target> FOLDERS <dir>... [LINKS <lib>...] [PRIVATE_LINKS <lib>...] [SANITIZE])
# One static library from the sources of the folders below libs/ (each with its linux/
# sub-folder); each folder's tests/ become one test executable labelled after the folder.
# SANITIZE marks a library that reads outside input or runs threads: its tests also carry
# the label `sanitize`, which CI runs under the sanitizers (target sanitize_tests builds them).
function(kelvane_library target)
  cmake_parse_arguments(K "SANITIZE" "" "FOLDERS;LINKS;PRIVATE_LINKS" ${ARGN})
  set(sources)
  foreach(folder IN LISTS K_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS
      ${KELVANE_LIBS_DIR}/${folder}/*.cpp
      ${KELVANE_LIBS_DIR}/${folder}/linux/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${KELVANE_LIBS_DIR})
  target_link_libraries(${target} PUBLIC ${K_LINKS} Threads::Threads PRIVATE ${K_PRIVATE_LINKS})
  target_compile_definitions(${target} PRIVATE
    KELVANE_PRODUCT_NAME="${KELVANE_PRODUCT_NAME}"
    KELVANE_BUNDLE_ID="${KELVANE_BUNDLE_ID}"
    KELVANE_VERSION="${PROJECT_VERSION}"
    KELVANE_BUILD_TYPE="${CMAKE_BUILD_TYPE}")
  foreach(folder IN LISTS K_FOLDERS)
    kelvane_tests(${folder} ${target} ${K_SANITIZE})
  endforeach()
  kelvane_header_check(${target} ${K_FOLDERS})
endfunction()

# kelvane_header_check(<target> <folder>...): every header of the folders (with their linux/
# and tests/ sub-folders) compiles on its own, as a source of its own in <target>_headers,
# which the header_check target builds.
function(kelvane_header_check target)
  set(sources)
  set(test_dirs)
  foreach(folder IN LISTS ARGN)
    file(GLOB headers CONFIGURE_DEPENDS
      ${KELVANE_LIBS_DIR}/${folder}/*.h
      ${KELVANE_LIBS_DIR}/${folder}/linux/*.h
      ${KELVANE_LIBS_DIR}/${folder}/tests/*.h)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH name ${KELVANE_LIBS_DIR} ${header})
      set(source ${CMAKE_BINARY_DIR}/header_check/${name}.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${name}\"\n")
      list(APPEND sources ${source})
    endforeach()
    list(APPEND test_dirs ${KELVANE_LIBS_DIR}/${folder}/tests)
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${target}_headers OBJECT EXCLUDE_FROM_ALL ${sources})
  target_link_libraries(${target}_headers PRIVATE
    ${target} $<TARGET_PROPERTY:${target},LINK_LIBRARIES> GTest::gmock)
  target_include_directories(${target}_headers PRIVATE ${test_dirs})
  add_dependencies(header_check ${target}_headers)
endfunction()

# kelvane_tests(<folder> <target> <sanitize>): the GoogleTest executable of libs/<folder>/tests.
function(kelvane_tests folder target sanitize)
  file(GLOB tests CONFIGURE_DEPENDS ${KELVANE_LIBS_DIR}/${folder}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  string(TOLOWER ${folder} label)
  string(REPLACE "/" "_" label ${label})
  set(exe ${label}_tests)
  add_executable(${exe} ${tests})
  target_link_libraries(${exe} PRIVATE ${target} GTest::gmock GTest::gtest_main)
  target_include_directories(${exe} PRIVATE ${KELVANE_LIBS_DIR}/${folder}/tests)
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES
      LABELS ${label}
      ENVIRONMENT "KELVANE_RESOURCES=${KELVANE_RESOURCES_DIR}")
  if(sanitize)
    # The discovered tests exist only once CTest has read the discovery's script, and a list
    # does not survive its PROPERTIES: a script of our own, read after it, sets both labels.
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${exe}_sanitize.cmake)
    file(WRITE ${script} "if(${exe}_TESTS)\n"
      "  set_tests_properties(\${${exe}_TESTS} PROPERTIES LABELS \"${label};sanitize\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
    add_dependencies(sanitize_tests ${exe})
  endif()
endfunction()

# kelvane_bench(<name> SOURCES <file>... LINKS <lib>...): a Google Benchmark program.
function(kelvane_bench name)
  cmake_parse_arguments(K "" "" "SOURCES;LINKS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(bench_${name} ${K_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${K_LINKS} benchmark::benchmark)
endfunction()

# kelvane_fuzz(<name> SOURCES <file>... LINKS <lib>...): a libFuzzer target. Without
# KELVANE_FUZZ it is linked with a replay main, and CTest replays fuzz/corpus/<name>.
function(kelvane_fuzz name)
  cmake_parse_arguments(K "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(fuzz_${name} ${K_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${K_LINKS})
  if(KELVANE_FUZZ)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/fuzz_Replay.cpp)
  endif()
  add_dependencies(sanitize_tests fuzz_${name})
  add_test(NAME fuzz_${name}
    COMMAND fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  set_tests_properties(fuzz_${name} PROPERTIES
    LABELS "fuzz;sanitize"
    ENVIRONMENT "KELVANE_RESOURCES=${KELVANE_RESOURCES_DIR}")
endfunction()
