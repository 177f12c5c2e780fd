# Shared build helpers.

set(TD_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Adds DIR itself when it has a CMakeLists.txt, otherwise each child folder
# (recursively) that has one. A folder with a CMakeLists.txt owns its subtree.
function(td_add_subdirs dir)
  if(NOT IS_DIRECTORY ${dir})
    return()
  endif()
  if(EXISTS ${dir}/CMakeLists.txt AND NOT dir STREQUAL CMAKE_SOURCE_DIR)
    add_subdirectory(${dir})
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      td_add_subdirs(${child})
    endif()
  endforeach()
endfunction()

function(td_apply_sanitizers)
  if(TD_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  elseif(TD_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
  endif()
endfunction()

# td_library(NAME [STATIC|SHARED] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# Public include root is the repository root, so headers are included as
# "engine/base/Ref.h", "src/core/PindrokeModule.h" and so on.
function(td_library name)
  cmake_parse_arguments(A "SHARED" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TD_WARNINGS})
  if(TD_FUZZ)
    # Coverage for the fuzzers that link this library.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  # The game's libraries name each other in cycles (screens open one another);
  # the linker then needs each cycle's archives repeated more than twice.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
endfunction()

# td_test(NAME SOURCES ... [DEPS ...] [LABELS ...])
# Labels in use: "jvm" (needs the JVM, plain build only), "slow", "threads".
function(td_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TD_SOURCE_DIR=${CMAKE_SOURCE_DIR};TD_BINARY_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT 300)
  if(A_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
  endif()
endfunction()

# td_benchmark(NAME SOURCES ... [DEPS ...]): Google Benchmark binaries, never run by ctest.
function(td_benchmark name)
  if(NOT TD_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TD_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# td_fuzzer(NAME SOURCES ... [DEPS ...]): libFuzzer targets, built only with TD_FUZZ (clang).
# tools/run-fuzzers.sh runs every fuzz_* binary of the fuzz build for a bounded time.
function(td_fuzzer name)
  if(NOT TD_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  add_dependencies(all_fuzzers ${name})
endfunction()
