# Build helpers shared by every module, program, tool and test.

add_library(tv_options INTERFACE)
target_compile_options(tv_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
target_include_directories(tv_options INTERFACE ${PROJECT_SOURCE_DIR})
if(TV_SANITIZE)
  target_compile_options(tv_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tv_options INTERFACE -fsanitize=address,undefined)
endif()

# ThreadSanitizer: for the tests of code that runs threads (the movie decoder), built alone in
# their own folder (make test-tsan).
if(TV_TSAN)
  target_compile_options(tv_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tv_options INTERFACE -fsanitize=thread)
endif()

# Under TV_FUZZ every library is instrumented for coverage and checked by the sanitizers, so
# the fuzzers see into the readers they drive, not just into their own entry points.
if(TV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TV_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  target_compile_options(tv_options INTERFACE -fsanitize=fuzzer-no-link)
  if(NOT TV_SANITIZE)
    target_compile_options(tv_options INTERFACE
      -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(tv_options INTERFACE -fsanitize=address,undefined)
  endif()
endif()

# Tests may use exceptions (GoogleTest does); game and engine code may not.
add_library(tv_test_options INTERFACE)
target_include_directories(tv_test_options INTERFACE ${PROJECT_SOURCE_DIR})
# The folders a test program falls back to when run by hand: one small file carries them,
# so that no other test file's compile line names this build's folders.
add_library(tv_test_paths STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_paths.cpp)
target_include_directories(tv_test_paths PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_definitions(tv_test_paths PRIVATE
  TV_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TV_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}")
target_link_libraries(tv_test_options INTERFACE tv_test_paths)
if(TV_TSAN)
  target_compile_options(tv_test_paths PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(tv_test_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tv_test_options INTERFACE -fsanitize=thread)
endif()
if(TV_SANITIZE)
  target_compile_options(tv_test_paths PRIVATE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(tv_test_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tv_test_options INTERFACE -fsanitize=address,undefined)
endif()

# tv_module(<target> [DEPS <targets...>])
# One folder, one module: every .cpp and .c in the folder is compiled into <target>.
# Includes are written from the project root: #include "lib/system/log/log.h".
function(tv_module target)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_link_libraries(${target} PUBLIC tv_options ${M_DEPS})
    # Game modules call each other both ways (the match engine and batting, for one), so
    # the linker may need several passes over a group of them.
    set_target_properties(${target} PROPERTIES LINK_INTERFACE_MULTIPLICITY 6)
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE tv_options ${M_DEPS})
  endif()
endfunction()

# tv_program(<target> SOURCES <files...> DEPS <targets...>)
# Programs land at the top of the build folder, beside the generated Data folder.
function(tv_program target)
  cmake_parse_arguments(P "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${P_SOURCES})
  target_link_libraries(${target} PRIVATE tv_options ${P_DEPS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# Environment every test runs in: headless SDL and the null graphics device (tests that
# draw ask for TV_DEVICE=gl themselves), and a private home and runtime folder per
# test program, so that nothing a test writes lands in the user's real folders and test
# programs running side by side (ctest -j) never share a lock, a socket or a save folder.
function(tv_test_env out work)
  file(MAKE_DIRECTORY ${work}/home/Documents ${work}/run)
  set(${out}
    "HOME=${work}/home"
    "XDG_DOCUMENTS_DIR=${work}/home/Documents"
    "XDG_RUNTIME_DIR=${work}/run"
    "SDL_AUDIODRIVER=dummy"
    "SDL_VIDEODRIVER=offscreen"
    "TV_DEVICE=null"
    "TV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "TV_BUILD_DIR=${CMAKE_BINARY_DIR}"
    PARENT_SCOPE)
endfunction()

# tv_test(<name> [DATA] SOURCES <files...> DEPS <targets...> [ENV <k=v...>])
# One GoogleTest program, run by ctest from its own working folder. DATA: the program reads
# the generated demo data, so building it builds the data too.
function(tv_test name)
  cmake_parse_arguments(T "DATA" "" "SOURCES;DEPS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_DATA)
    add_dependencies(${name} tv_data)
  endif()
  target_link_libraries(${name} PRIVATE tv_test_options ${T_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  # A test's own stand-in for a service (a scripted random draw, a counted call) comes first
  # on the link line and is the one kept, even where the module that holds the real service
  # is linked in for something else.
  target_link_options(${name} PRIVATE -Wl,--allow-multiple-definition)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.work)
  file(MAKE_DIRECTORY ${work})
  tv_test_env(env ${CMAKE_CURRENT_BINARY_DIR}/${name}.env)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${work})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env};${T_ENV}" TIMEOUT 600)
endfunction()

# tv_fuzz(<name> SOURCES <files...> DEPS <targets...> [CORPUS <dir>])
# A file reader's fuzz target (it defines LLVMFuzzerTestOneInput). With TV_FUZZ and clang it
# becomes a real libFuzzer program; in every build it is also linked with a small replay
# driver and run by ctest over its corpus and a fixed set of mutated inputs, so the readers
# stay crash-free under the sanitizer build too.
function(tv_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay.cpp)
  target_link_libraries(${name}_replay PRIVATE tv_test_options ${F_DEPS})
  target_link_options(${name}_replay PRIVATE -Wl,--allow-multiple-definition)
  set(args)
  if(F_CORPUS)
    set(args ${F_CORPUS})
  endif()
  tv_test_env(env ${CMAKE_CURRENT_BINARY_DIR}/${name}_replay.env)
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${args})
  set_tests_properties(${name}_replay PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  if(TV_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE tv_test_options ${F_DEPS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -Wl,--allow-multiple-definition)
  endif()
endfunction()

# tv_bench(<name> [DATA] SOURCES <files...> DEPS <targets...>)
# Google Benchmark programs: built with the tree, run by hand (they time, tests do not).
function(tv_bench name)
  if(NOT TV_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "DATA" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  if(B_DATA)
    add_dependencies(${name} tv_data)
  endif()
  target_link_libraries(${name} PRIVATE tv_test_options ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  # Benchmarks share the tests' stand-ins, which come first on the link line and are kept.
  target_link_options(${name} PRIVATE -Wl,--allow-multiple-definition)
endfunction()
