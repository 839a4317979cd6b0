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

# How long one test program may run before ctest stops it. The match programs play whole
# matches; under the sanitizers on a busy two-core machine they take several times their usual
# time, so those builds give them longer.
if(TV_SANITIZE OR TV_TSAN)
  set(TV_TEST_TIMEOUT 1500)
else()
  set(TV_TEST_TIMEOUT 600)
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

# Test programs' own code is compiled without optimisation: optimising the expanded test
# macros is most of a build's time and buys nothing, while the modules under test keep the
# build type's optimisation. Many small test files are compiled a few at a time in one unit
# (a unity batch), so the common headers are parsed once per batch instead of once per file.
# The libraries and programs are compiled in batches as well (tv_unity), of about
# TV_UNITY_LIB_BATCH files each.
option(TV_UNITY "Compile the test programs', libraries' and programs' files in batches" ON)
# Eight files share most of their headers' and templates' cost while one touched file still
# rebuilds in seconds.
if(NOT DEFINED TV_UNITY_BATCH)
  set(TV_UNITY_BATCH 8)
endif()
# A batch linked for one of its files brings its other files' definitions too: a test's
# stand-in is therefore its own (kept first on the link line), never weak, and a file whose
# services a test stands in for while its neighbours in the module call them is compiled
# alone (the module's ALONE list), or the batch would call the real one directly.
option(TV_UNITY_LIBS "Compile the libraries' and programs' files in batches" ON)
if(NOT DEFINED TV_UNITY_LIB_BATCH)
  set(TV_UNITY_LIB_BATCH 8)
endif()
# In the optimised build the test code carries no debug information: its line tables cost
# 7-22 % of a test unit's compile (more on a busy machine, as most of it is writing them out)
# and a seventh of the objects, which every link then reads. A failing check names its file
# and line itself, and a crash's stack still names the test's functions; a Debug build (the
# sanitizer tree's too) keeps full line information for the debugger and the sanitizers'
# reports.
set(tv_test_code_default "-O0;$<$<CONFIG:RelWithDebInfo>:-g0>")
set(TV_TEST_CODE_OPTIONS "${tv_test_code_default}" CACHE STRING
  "Compile options for the test programs' own code")
if(TV_TEST_CODE_OPTIONS STREQUAL "-O0")
  # A tree configured before the optimised build dropped the test code's line tables.
  set_property(CACHE TV_TEST_CODE_OPTIONS PROPERTY VALUE "${tv_test_code_default}")
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In a batch, a fixture in one file's anonymous namespace looks to GCC like a header's.
  target_compile_options(tv_test_options INTERFACE -Wno-subobject-linkage)
endif()

# Test code goes through clang where it is installed: it compiles the expanded test macros in
# about 60% of GCC's processor time, and test code is most of a build. The compiler cache makes
# the swap (its compiler setting runs clang on the command CMake wrote for the project's
# compiler), so the libraries under test keep GCC and the build type's optimisation, and both
# compilers' objects meet on the same C++ library. Only in the normal build: the sanitizer,
# thread-sanitizer and fuzz builds keep one compiler throughout, as the sanitizers' runtimes
# belong to the compiler that instrumented the code.
option(TV_TEST_CLANG "Compile the test programs' own code with clang when the project uses GCC" ON)
set(tv_test_compiler ${CMAKE_CXX_COMPILER})
set(tv_test_launcher)
if(TV_TEST_CLANG AND TV_CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND NOT TV_SANITIZE AND NOT TV_TSAN AND NOT TV_FUZZ)
  find_program(TV_TEST_CLANGXX NAMES clang++)
  if(TV_TEST_CLANGXX)
    set(tv_test_compiler ${TV_TEST_CLANGXX})
    set(tv_test_launcher CCACHE_COMPILER=${TV_TEST_CLANGXX})
    message(STATUS "Test code compiled with ${TV_TEST_CLANGXX}")
  endif()
endif()

# Test code includes GoogleTest and much of the standard library in nearly every file: parsing
# them is about half of a test file's compile at -O0. They are compiled once per tree into a
# precompiled header (tv_test_pch) that every test program's own code reuses. The header is
# made outside the compiler cache (cmake/pch_compile.sh), with a checksum of its inputs beside
# it that the cache hashes in its place; the cache is told that test code uses one
# (pch_defines, time_macros).
option(TV_TEST_PCH "Compile the test code with a precompiled header of GoogleTest and the standard library" ON)
if(TV_CCACHE)
  set(tv_test_launcher env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_PCH_EXTSUM=1 ${tv_test_launcher} ${TV_CCACHE})
endif()
if(TV_TEST_PCH)
  # The header is named with -include, as for GCC (the compiler finds the precompiled one
  # beside it), and not with clang's own -Xclang options, whose path the cache takes as it is.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
  endif()
  add_library(tv_test_pch STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_pch.cpp)
  target_link_libraries(tv_test_pch PRIVATE tv_test_options tv_options GTest::gtest)
  target_compile_options(tv_test_pch PRIVATE ${TV_TEST_CODE_OPTIONS})
  if(NOT tv_test_compiler STREQUAL CMAKE_CXX_COMPILER)
    target_compile_options(tv_test_pch PRIVATE -Wno-unknown-warning-option)
  endif()
  if(tv_test_compiler MATCHES "clang")
    target_compile_options(tv_test_pch PRIVATE -Xclang -fno-pch-timestamp -fpch-instantiate-templates)
  endif()
  target_precompile_headers(tv_test_pch PRIVATE
    <gtest/gtest.h> <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <filesystem> <fstream> <functional> <map> <memory> <set> <sstream>
    <string> <thread> <vector>)
  set_target_properties(tv_test_pch PROPERTIES CXX_COMPILER_LAUNCHER
    "sh;${PROJECT_SOURCE_DIR}/cmake/pch_compile.sh;${PROJECT_SOURCE_DIR};${tv_test_compiler}")
endif()
# Every test file sees the same definitions, those the precompiled header was made with (the
# thread-safe C library and GoogleTest's threads: both what this platform has anyway).
target_compile_definitions(tv_test_options INTERFACE _REENTRANT GTEST_HAS_PTHREAD=1)

# Test code's compile: no optimisation, clang where it is used for tests (which ignores GCC's
# own warning switches), and the precompiled header unless NO_PCH (for code that is not
# compiled with the test options).
function(tv_test_code target)
  cmake_parse_arguments(C "NO_PCH" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${TV_TEST_CODE_OPTIONS})
  if(NOT tv_test_compiler STREQUAL CMAKE_CXX_COMPILER)
    target_compile_options(${target} PRIVATE -Wno-unknown-warning-option)
  endif()
  if(tv_test_launcher)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${tv_test_launcher}")
  endif()
  if(TV_TEST_PCH AND NOT C_NO_PCH)
    target_precompile_headers(${target} REUSE_FROM tv_test_pch)
  endif()
endfunction()

# The generated data (the demo pack, the sounds, the movies) is made by the tree's own tools on
# every fresh build, in both trees. Each step goes through a cache outside the tree
# (cmake/data_cache.sh) keyed by the bytes of its tools, their libraries and its inputs: a
# clone whose tools and inputs are those of an earlier build, in any folder, takes that
# build's files; any difference makes them afresh. TV_DATA_CACHE_DIR names the cache's folder
# (or off, to make everything), TV_DATA_CACHE_MB bounds it.
option(TV_DATA_CACHE "Take generated data made by identical tools from identical inputs from a cache" ON)

# tv_data_step(<var> <step> [TOOLS <targets...>] [INPUTS <paths...>] OUTPUTS <paths...>
#              COMMAND <command...>)
# Sets <var> to the custom command's COMMAND that runs <command> through the data cache:
# TOOLS are the programs it runs, INPUTS every file or folder it reads (folders whole),
# OUTPUTS every file or folder it writes, all of them under the build folder.
function(tv_data_step out step)
  cmake_parse_arguments(D "" "" "TOOLS;INPUTS;OUTPUTS;COMMAND" ${ARGN})
  if(NOT TV_DATA_CACHE)
    set(${out} COMMAND ${D_COMMAND} PARENT_SCOPE)
    return()
  endif()
  set(cmd COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/data_cache.sh ${CMAKE_BINARY_DIR} ${step})
  foreach(tool IN LISTS D_TOOLS)
    list(APPEND cmd --tool $<TARGET_FILE:${tool}>)
  endforeach()
  foreach(input IN LISTS D_INPUTS)
    list(APPEND cmd --input ${input})
  endforeach()
  foreach(output IN LISTS D_OUTPUTS)
    list(APPEND cmd --output ${output})
  endforeach()
  set(${out} ${cmd} -- ${D_COMMAND} PARENT_SCOPE)
endfunction()

# tv_module(<target> [DEPS <targets...>] [ALONE <files...>])
# One folder, one module: every .cpp and .c in the folder is compiled into <target>, the .cpp
# files in batches but for those named ALONE (tv_unity).
# Includes are written from the project root: #include "lib/system/log/log.h".
function(tv_module target)
  cmake_parse_arguments(M "" "" "DEPS;ALONE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_link_libraries(${target} PUBLIC tv_options ${M_DEPS})
    # The modules are the game's own code: the frame update runs through them hundreds of
    # thousands of times a match, and GCC's full optimisation (loops unrolled and vectorised,
    # more inlined) plays them about 5% faster than the build type's -O2 with the same results
    # bit for bit (no fast-math: the floating point is what the source says).
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O3>)
    # Game modules call each other both ways (the match engine and batting, for one), so
    # the linker may need several passes over a group of them.
    set_target_properties(${target} PROPERTIES LINK_INTERFACE_MULTIPLICITY 6)
    tv_unity(${target} ALONE ${M_ALONE})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE tv_options ${M_DEPS})
  endif()
endfunction()

# tv_program(<target> SOURCES <files...> DEPS <targets...> [ALONE <files...>])
# Programs land at the top of the build folder, beside the generated Data folder.
function(tv_program target)
  cmake_parse_arguments(P "" "" "SOURCES;DEPS;ALONE" ${ARGN})
  add_executable(${target} ${P_SOURCES})
  tv_unity(${target} ALONE ${P_ALONE})
  target_link_libraries(${target} PRIVATE tv_options ${P_DEPS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  set_property(GLOBAL APPEND PROPERTY TV_PROGRAMS ${target})
endfunction()

# A program with the target property TV_SHARE_SOURCES set (datagen, whose generators their
# tests run again) compiles each source that a test, benchmark or fuzz target also names once,
# into the shared object those use. Done at the end of configuration, so that sources added to
# the program after tv_program count too. Sources the program compiles with settings of its
# own (a definition, an include folder of its build folder) are named by no test and stay the
# program's. Only where it is asked for: a shared object takes its users' libraries' settings,
# and so waits for their generated sources, which a generator program cannot then make
# (soundgen writes the sound module's table).
function(tv_share_program_sources)
  get_property(programs GLOBAL PROPERTY TV_PROGRAMS)
  foreach(program IN LISTS programs)
    get_target_property(share ${program} TV_SHARE_SOURCES)
    if(NOT share)
      continue()
    endif()
    get_target_property(sources ${program} SOURCES)
    get_target_property(source_dir ${program} SOURCE_DIR)
    set(shared)
    set(kept)
    foreach(src IN LISTS sources)
      if(src MATCHES "^\\$<")
        list(APPEND kept ${src})
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE file)
      string(MD5 key ${file})
      get_property(users GLOBAL PROPERTY TV_USERS_${key})
      if(users)
        list(APPEND shared ${file})
        set_property(GLOBAL APPEND PROPERTY TV_USERS_${key} ${program})
      else()
        list(APPEND kept ${src})
      endif()
    endforeach()
    if(NOT shared)
      continue()
    endif()
    # The program as one more user of those files, with its libraries' settings: the targets
    # seen here (an imported target of its own folder's is not; the system headers it names
    # are found without it).
    get_target_property(links ${program} LINK_LIBRARIES)
    set(deps)
    foreach(dep IN LISTS links)
      if(TARGET ${dep})
        get_target_property(imported ${dep} IMPORTED)
        get_target_property(global ${dep} IMPORTED_GLOBAL)
        if(NOT imported OR global)
          list(APPEND deps ${dep})
        endif()
      endif()
    endforeach()
    set_target_properties(${program} PROPERTIES SOURCES "${kept}" TV_SHARED_SOURCES "${shared}"
      TV_KIND program TV_DEPS "${deps}" TV_LOCAL_DEPS FALSE)
  endforeach()
endfunction()

# Environment every test runs in: headless SDL and the null graphics device (tests that
# draw ask for TV_DEVICE=gl themselves), and a private home and runtime folder per
# test program, so that nothing a test writes lands in the user's real folders and test
# programs running side by side (ctest -j) never share a lock, a socket or a save folder.
# Under the sanitizers the programs that play matches play their short form (a few overs a
# side, one match of a set: the same code in a fraction of the time); the normal tree plays
# them in full and checks what needs whole matches.
function(tv_test_env out work)
  file(MAKE_DIRECTORY ${work}/home/Documents ${work}/run)
  set(tv_sanitizer_env)
  if(TV_SANITIZE)
    # Mesa's software renderer keeps its worker threads (two sets, one a core each) alive
    # until the program ends, and LeakSanitizer's exit check, which stops and reads every
    # thread, now and then crashes on them (seen once in a CI run: "Tracer caught signal
    # 11"). With no workers the renderer draws on the calling thread, the same pixels, and
    # the exit check meets none of its threads; the suite takes as long on two cores.
    # GALLIVM_PERF=nopt: the renderer compiles each new drawing state without LLVM's
    # optimisation passes (the same pictures). Under the sanitizers the compiles cost far
    # more than the slower code they leave: the programs that draw spend 5-35 % less.
    set(tv_sanitizer_env "TV_SHORT_MATCHES=1" "LP_NUM_THREADS=0" "GALLIVM_PERF=nopt")
  endif()
  set(${out}
    "HOME=${work}/home"
    "XDG_DOCUMENTS_DIR=${work}/home/Documents"
    "XDG_RUNTIME_DIR=${work}/run"
    "SDL_AUDIODRIVER=dummy"
    "SDL_VIDEODRIVER=offscreen"
    "TV_DEVICE=null"
    "TV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    "TV_BUILD_DIR=${CMAKE_BINARY_DIR}"
    # Mesa writes its shader cache from a thread of its own that can still be running when
    # the program exits, and LeakSanitizer's exit check then crashes on it now and then (seen
    # with two cores and a fresh home). Tests gain nothing from the cache.
    "MESA_SHADER_CACHE_DISABLE=true"
    ${tv_sanitizer_env})
  set(${out} ${${out}} PARENT_SCOPE)
endfunction()

# Test programs, fuzz replays and benchmarks name their sources here but receive them at the
# end of configuration (tv_finish_sources), once every folder has been read: a file that
# several programs name (a shared fixture, a module's sources built in with stand-ins, the
# replay driver) is then compiled once, into an object library of its own, instead of once
# per program. <kind> is test, fuzz or bench; only tests' own code goes unoptimised.
function(tv_add_sources target kind)
  cmake_parse_arguments(R "" "" "SOURCES;DEPS" ${ARGN})
  set(files)
  foreach(src IN LISTS R_SOURCES)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
               OUTPUT_VARIABLE file)
    list(APPEND files ${file})
  endforeach()
  list(REMOVE_DUPLICATES files)
  # Imported targets made in a folder (pkg-config's) are not visible where the sources are
  # placed, so a program that links one compiles every file it names itself.
  set(local_deps FALSE)
  foreach(dep IN LISTS R_DEPS)
    if(TARGET ${dep})
      get_target_property(imported ${dep} IMPORTED)
      get_target_property(global ${dep} IMPORTED_GLOBAL)
      if(imported AND NOT global)
        set(local_deps TRUE)
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES
    TV_SOURCES "${files}" TV_KIND ${kind} TV_DEPS "${R_DEPS}" TV_LOCAL_DEPS ${local_deps})
  if(kind STREQUAL "test")
    tv_test_code(${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY TV_SOURCE_TARGETS ${target})
  foreach(file IN LISTS files)
    string(MD5 key ${file})
    set_property(GLOBAL APPEND PROPERTY TV_USERS_${key} ${target})
  endforeach()
endfunction()

# The object library that holds one shared file, compiled with what all its users compile
# with. Test code stays unoptimised unless a benchmark or a fuzz target uses it too; other
# code (a module's sources, a tool's) keeps the build type's optimisation.
function(tv_shared_object out file)
  string(MD5 key ${file})
  cmake_path(GET file STEM stem)
  string(SUBSTRING ${key} 0 8 short)
  set(lib tv_obj_${stem}_${short})
  if(NOT TARGET ${lib})
    get_property(users GLOBAL PROPERTY TV_USERS_${key})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
    set(test_code FALSE)
    set(optimise TRUE)
    if(rel MATCHES "^tests/")
      set(test_code TRUE)
      set(optimise FALSE)
    endif()
    set(deps)
    foreach(user IN LISTS users)
      # A user that links a folder's own imported target compiles the file itself.
      get_target_property(user_local ${user} TV_LOCAL_DEPS)
      if(user_local)
        continue()
      endif()
      get_target_property(kind ${user} TV_KIND)
      get_target_property(user_deps ${user} TV_DEPS)
      list(APPEND deps ${user_deps})
      if(NOT kind STREQUAL "test")
        set(optimise TRUE)
      endif()
    endforeach()
    list(REMOVE_DUPLICATES deps)
    add_library(${lib} OBJECT ${file})
    if(test_code)
      target_link_libraries(${lib} PRIVATE tv_test_options ${deps} GTest::gtest)
    else()
      target_link_libraries(${lib} PRIVATE tv_options ${deps})
    endif()
    if(NOT optimise)
      tv_test_code(${lib})
    endif()
  endif()
  set(${out} ${lib} PARENT_SCOPE)
endfunction()

# Writes the unity batches of <target>'s files, <per> files a batch (<what> names them in the
# batch's first line). Files are named from the project root (an include path), so the batch
# reads the same in every clone and the compiler cache serves a clone in another folder.
function(tv_unity_batches out target per what files)
  get_target_property(bin_dir ${target} BINARY_DIR)
  set(batches)
  set(batch)
  set(count 0)
  set(index 0)
  list(LENGTH files total)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
    string(APPEND batch "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    math(EXPR total "${total} - 1")
    if(count EQUAL per OR total EQUAL 0)
      set(name ${bin_dir}/${target}.unity/batch_${index}.cpp)
      set(text "// Generated: ${target}'s ${what} compiled as one unit.\n${batch}")
      if(EXISTS ${name})
        file(READ ${name} old)
      else()
        set(old "")
      endif()
      if(NOT old STREQUAL text)
        file(WRITE ${name} "${text}")
      endif()
      list(APPEND batches ${name})
      set(batch)
      set(count 0)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  set(${out} ${batches} PARENT_SCOPE)
endfunction()

# The libraries' and programs' own files (tv_module, tv_program, tv_unity) are compiled in
# batches too, each of about TV_UNITY_LIB_BATCH files, done at the end of configuration once
# every folder has added or removed its sources. A file stays alone where it is made in the
# build folder, has compile settings of its own, or is named in the target's TV_UNITY_ALONE.
function(tv_unity_library_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(alone ${target} TV_UNITY_ALONE)
  if(NOT alone)
    set(alone)
  endif()
  set(kept)
  set(files)
  foreach(src IN LISTS sources)
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.cpp$")
      list(APPEND kept ${src})
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE file)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${file} NORMALIZE in_tree)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${file} NORMALIZE in_build)
    set(own_settings FALSE)
    foreach(prop COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${src} TARGET_DIRECTORY ${target} ${prop})
      if(value)
        set(own_settings TRUE)
      endif()
    endforeach()
    if(NOT in_tree OR in_build OR own_settings OR file IN_LIST alone)
      list(APPEND kept ${src})
    else()
      list(APPEND files ${file})
    endif()
  endforeach()
  list(LENGTH files count)
  if(count LESS 2)
    return()
  endif()
  # As many batches as the size asks for, the files shared out evenly between them.
  math(EXPR batches "(${count} + ${TV_UNITY_LIB_BATCH} - 1) / ${TV_UNITY_LIB_BATCH}")
  math(EXPR per "(${count} + ${batches} - 1) / ${batches}")
  tv_unity_batches(made ${target} ${per} "sources" "${files}")
  set_target_properties(${target} PROPERTIES SOURCES "${kept};${made}")
endfunction()

# tv_unity(<target> [ALONE <files...>])
# Compiles <target>'s files in batches (tv_module and tv_program ask for it themselves). ALONE:
# files that cannot share a unit with the others.
function(tv_unity target)
  cmake_parse_arguments(U "" "" "ALONE" ${ARGN})
  set(alone)
  foreach(src IN LISTS U_ALONE)
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE file)
    list(APPEND alone ${file})
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY TV_UNITY_ALONE ${alone})
  set_property(GLOBAL APPEND PROPERTY TV_UNITY_TARGETS ${target})
endfunction()

function(tv_finish_sources)
  tv_share_program_sources()
  get_property(targets GLOBAL PROPERTY TV_SOURCE_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(files ${target} TV_SOURCES)
    get_target_property(kind ${target} TV_KIND)
    get_target_property(local_deps ${target} TV_LOCAL_DEPS)
    get_target_property(unity ${target} TV_UNITY)
    set(own)
    set(objects)
    foreach(file IN LISTS files)
      string(MD5 key ${file})
      get_property(users GLOBAL PROPERTY TV_USERS_${key})
      list(LENGTH users count)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
      if(local_deps OR (count EQUAL 1 AND rel MATCHES "^tests/"))
        list(APPEND own ${file})
      else()
        tv_shared_object(lib ${file})
        list(APPEND objects $<TARGET_OBJECTS:${lib}>)
      endif()
    endforeach()
    list(LENGTH own own_count)
    if(kind STREQUAL "test" AND TV_UNITY AND unity AND own_count GREATER 1)
      tv_unity_batches(own ${target} ${TV_UNITY_BATCH} "test files" "${own}")
    endif()
    if(own AND objects)
      # The linker meets a target's sources' objects after the shared objects, but a test's
      # own stand-ins must come first to be the ones kept: its own files become an object
      # library of their own, placed ahead of the shared ones.
      get_target_property(deps ${target} TV_DEPS)
      add_library(${target}_own OBJECT ${own})
      target_link_libraries(${target}_own PRIVATE tv_test_options ${deps} GTest::gtest)
      if(kind STREQUAL "test")
        tv_test_code(${target}_own)
      endif()
      set(own $<TARGET_OBJECTS:${target}_own>)
    endif()
    target_sources(${target} PRIVATE ${own} ${objects})
  endforeach()
  get_property(programs GLOBAL PROPERTY TV_PROGRAMS)
  foreach(program IN LISTS programs)
    get_target_property(shared ${program} TV_SHARED_SOURCES)
    if(shared)
      set(objects)
      foreach(file IN LISTS shared)
        tv_shared_object(lib ${file})
        list(APPEND objects $<TARGET_OBJECTS:${lib}>)
      endforeach()
      target_sources(${program} PRIVATE ${objects})
    endif()
  endforeach()
  if(TV_UNITY AND TV_UNITY_LIBS)
    get_property(unity_targets GLOBAL PROPERTY TV_UNITY_TARGETS)
    list(REMOVE_DUPLICATES unity_targets)
    foreach(target IN LISTS unity_targets)
      tv_unity_library_batches(${target})
    endforeach()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tv_finish_sources)

# ctest starts the costliest tests first once it has timed a run in that build folder; a fresh
# clone's first run (CI's) has no timings yet, so the programs that take longest are named
# here with their usual seconds, and a suite does not end on one long program started last.
include(${CMAKE_CURRENT_LIST_DIR}/test_costs.cmake)
function(tv_test_cost test)
  list(FIND TV_TEST_COSTS ${test} at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET TV_TEST_COSTS ${at} cost)
    set_tests_properties(${test} PROPERTIES COST ${cost})
  endif()
endfunction()

# The main of every test program (tests/support/test_main.cpp, GoogleTest's own but for its
# exit code): a run that skipped a test because the machine lacks something ends with
# TV_TEST_SKIP_CODE, which ctest reports as skipped rather than passed; under CI (the
# environment variable CI set) a skip fails instead (tests/support/skip.h).
set(TV_TEST_SKIP_CODE 77)
add_library(tv_test_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
target_include_directories(tv_test_main PRIVATE ${PROJECT_SOURCE_DIR})
# Compiled as the test files are (their options, sanitizers included, and the precompiled
# header): GoogleTest's header alone took it several seconds.
target_link_libraries(tv_test_main PRIVATE tv_test_options tv_options GTest::gtest)
tv_test_code(tv_test_main)

# tv_test(<name> [DATA] SOURCES <files...> DEPS <targets...> [ENV <k=v...>] [NO_UNITY]
#         [PARTS <part> <gtest filter> ...])
# One GoogleTest program, run by ctest from its own working folder. PARTS: a program with a few
# long cases runs as several ctest tests, each part the cases its filter names (each with its
# own folders), and the program's own test the rest, so the long cases run side by side. DATA: the program reads
# the generated demo data, so building it builds the data too. NO_UNITY (or the target
# property TV_UNITY set to OFF) compiles its files one by one, for files that cannot share a
# unit (file-level names or macros that clash).
function(tv_test name)
  cmake_parse_arguments(T "NO_UNITY;DATA" "" "SOURCES;DEPS;ENV;PARTS" ${ARGN})
  add_executable(${name})
  if(T_DATA)
    add_dependencies(${name} tv_data)
  endif()
  if(T_NO_UNITY)
    set_target_properties(${name} PROPERTIES TV_UNITY OFF)
  else()
    set_target_properties(${name} PROPERTIES TV_UNITY ON)
  endif()
  tv_add_sources(${name} test SOURCES ${T_SOURCES} DEPS ${T_DEPS})
  target_link_libraries(${name} PRIVATE tv_test_options ${T_DEPS} tv_test_main GTest::gtest Threads::Threads)
  # A test's own stand-in for a service (a scripted random draw, a counted call) comes first
  # on the link line and is the one kept, even where the module that holds the real service
  # is linked in for something else.
  target_link_options(${name} PRIVATE -Wl,--allow-multiple-definition)
  set(rest)
  set(parts ${T_PARTS})
  while(parts)
    list(POP_FRONT parts part filter)
    list(APPEND rest ${filter})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_${part}.work)
    file(MAKE_DIRECTORY ${work})
    tv_test_env(env ${CMAKE_CURRENT_BINARY_DIR}/${name}_${part}.env)
    add_test(NAME ${name}_${part} COMMAND ${name} --gtest_filter=${filter} WORKING_DIRECTORY ${work})
    set_tests_properties(${name}_${part} PROPERTIES ENVIRONMENT "${env};${T_ENV}" TIMEOUT ${TV_TEST_TIMEOUT}
                         SKIP_RETURN_CODE ${TV_TEST_SKIP_CODE})
    tv_test_cost(${name}_${part})
  endwhile()
  set(args)
  if(rest)
    list(JOIN rest ":" rest)
    set(args --gtest_filter=-${rest})
  endif()
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.work)
  file(MAKE_DIRECTORY ${work})
  tv_test_env(env ${CMAKE_CURRENT_BINARY_DIR}/${name}.env)
  add_test(NAME ${name} COMMAND ${name} ${args} WORKING_DIRECTORY ${work})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env};${T_ENV}" TIMEOUT ${TV_TEST_TIMEOUT}
                       SKIP_RETURN_CODE ${TV_TEST_SKIP_CODE})
  tv_test_cost(${name})
endfunction()

# tv_fuzz(<name> SOURCES <files...> DEPS <targets...> [CORPUS <dir>])
# A file reader's fuzz target (it defines LLVMFuzzerTestOneInput). With TV_FUZZ and clang it
# becomes a real libFuzzer program; in every build it is also linked with a small replay
# driver and run by ctest over its corpus and a fixed set of mutated inputs, so the readers
# stay crash-free under the sanitizer build too.
function(tv_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name}_replay)
  tv_add_sources(${name}_replay fuzz
    SOURCES ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay.cpp DEPS ${F_DEPS})
  target_link_libraries(${name}_replay PRIVATE tv_test_options ${F_DEPS})
  target_link_options(${name}_replay PRIVATE -Wl,--allow-multiple-definition)
  set(args)
  if(F_CORPUS)
    set(args ${F_CORPUS})
  endif()
  tv_test_env(env ${CMAKE_CURRENT_BINARY_DIR}/${name}_replay.env)
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${args})
  set_tests_properties(${name}_replay PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${TV_TEST_TIMEOUT})
  tv_test_cost(${name}_replay)
  if(TV_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The harness objects are the replay's; only the link adds libFuzzer's driver.
    add_executable(${name})
    tv_add_sources(${name} fuzz SOURCES ${F_SOURCES} DEPS ${F_DEPS})
    target_link_libraries(${name} PRIVATE tv_test_options ${F_DEPS})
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
  add_executable(${name})
  if(B_DATA)
    add_dependencies(${name} tv_data)
  endif()
  tv_add_sources(${name} bench SOURCES ${B_SOURCES} DEPS ${B_DEPS})
  target_link_libraries(${name} PRIVATE tv_test_options ${B_DEPS} benchmark::benchmark benchmark::benchmark_main)
  # Benchmarks share the tests' stand-ins, which come first on the link line and are kept.
  target_link_options(${name} PRIVATE -Wl,--allow-multiple-definition)
endfunction()
