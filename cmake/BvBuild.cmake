# Build helpers shared by every layer: warnings, sanitizers, and the
# functions that add a layer's library, its tests, fuzzers and benchmarks.

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

if(BV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The system libraries' set-up calls that SanitizerDefaults.cpp takes in
  # first: a program's own function is seen by a library only if the
  # program exports it.
  add_link_options(-Wl,--export-dynamic-symbol=FcInit -Wl,--export-dynamic-symbol=FcFontMatch
                   -Wl,--export-dynamic-symbol=dbus_bus_get_private)
endif()

if(BV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BV_FUZZ needs clang")
  endif()
  # Coverage counters (with comparison tracing) in the fuzz targets and the
  # libraries they link, so that the fuzzers see into the code they drive.
  # bv_compile_settings takes them out of every other target: the test
  # programs, benchmarks and tools would only pay for them (at -O0 a third
  # of a test program's compile time, and every comparison the tests make).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The code of tests, fuzz targets and benchmarks may be compiled with options
# of its own: the checked build compiles it unoptimised, since the code under
# test keeps its level and the tests' own code then compiles in a third of
# the time.
set(BV_TEST_CODE_OPTIONS "" CACHE STRING "Compile options for the code of tests, fuzz targets and benchmarks")

# Precompiled headers: the standard library, GoogleTest and Qt are parsed once
# per target instead of once per file (or batch). Beside the most used, the
# headers that cost most where a file includes them: Qt's test header (half
# of what a window test's file took on its own), the tree and item views and
# the line edit that the window fixtures pull in, and the larger standard
# headers.
option(BV_PCH "Precompile the standard, GoogleTest and Qt headers" ON)
set(BV_PCH_STD <string> <vector> <map> <set> <memory> <functional> <algorithm> <filesystem>
    <cstdio> <cstdint> <cstring> <cstdlib> <sstream> <fstream> <array> <string_view>
    <optional> <chrono> <atomic> <mutex> <condition_variable> <thread> <deque> <span> <random>)
set(BV_PCH_QT <QApplication> <QWidget> <QPainter> <QImage> <QTimer> <QString>
    <QTreeWidget> <QLineEdit> <QPainterPath> <QMainWindow> <QPointer> <QElapsedTimer>)
# Qt's lower-case keywords (slots, signals, emit) are macros that would break
# ordinary names in a file that gets Qt only through the precompiled header.
add_compile_definitions(QT_NO_KEYWORDS)
if(BV_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Without its time stamp a precompiled header can come out of the compiler
  # cache like any object.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# bv_precompile(target [QT] [QTEST] [GTEST])
# The shared headers of a target precompiled; QT, QTEST and GTEST add those
# libraries' headers for targets that use them.
function(bv_precompile target)
  cmake_parse_arguments(P "QT;QTEST;GTEST" "" "" ${ARGN})
  if(NOT BV_PCH)
    return()
  endif()
  set(headers ${BV_PCH_STD})
  if(P_GTEST)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  if(P_QT)
    list(APPEND headers ${BV_PCH_QT})
  endif()
  if(P_QTEST)
    list(APPEND headers <QTest>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# bv_compile_key(out target)
# What decides how a target's sources compile, as one string: its own
# options, definitions and include folders, and those that the libraries it
# links pass on (outside libraries by name). Targets of one key can share a
# precompiled header.
function(bv_compile_key out target)
  # Executables and libraries differ in their code model; Qt's generated
  # sources add a folder of the target's own.
  get_target_property(type ${target} TYPE)
  set(key "type=${type}")
  get_target_property(moc ${target} AUTOMOC)
  if(moc)
    list(APPEND key "moc=${target}")
  endif()
  foreach(p COMPILE_OPTIONS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES COMPILE_FEATURES)
    get_target_property(v ${target} ${p})
    list(APPEND key "${p}=${v}")
  endforeach()
  set(seen)
  get_target_property(todo ${target} LINK_LIBRARIES)
  while(todo)
    list(POP_FRONT todo l)
    if(NOT l OR l IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${l})
    if(l MATCHES "::" OR NOT TARGET ${l})
      list(APPEND key "lib=${l}")
      continue()
    endif()
    foreach(p INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_DEFINITIONS INTERFACE_INCLUDE_DIRECTORIES
              INTERFACE_COMPILE_FEATURES)
      get_target_property(v ${l} ${p})
      if(v)
        list(APPEND key "${p}=${v}")
      endif()
    endforeach()
    # What a library passes on: its public links (those it links only for
    # the linker, LINK_ONLY, give no options).
    get_target_property(passed ${l} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(FILTER passed EXCLUDE REGEX "^\\$<LINK_ONLY:")
      list(APPEND todo ${passed})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES key)
  list(SORT key)
  string(MD5 hash "${key}")
  set(${out} ${hash} PARENT_SCOPE)
endfunction()

# Unity builds: a target's sources compiled a batch at a time, which saves
# most of what every file repeats (headers, inline code). A window library's
# dialogs name their controls and templates after their file, so that they
# share a batch; a file with helpers of a name another file uses too is kept
# out of the batches by its library. bvtool's command files name what each
# keeps to itself apart from the others', so they batch like the rest.
option(BV_UNITY "Compile the logic libraries and the test programs in batches" OFF)
set(BV_UNITY_EXCLUDE "^BV[A-Z]" CACHE STRING "Targets that never build in batches")
set(BV_UNITY_TEST_BATCH 32 CACHE STRING "Sources in a batch of a test program")

# Whether a target links a library whose name matches pattern, directly or
# through the libraries it links.
function(bv_links_to out target pattern)
  set(seen)
  set(todo ${target})
  set(found FALSE)
  while(todo AND NOT found)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(libs ${t} LINK_LIBRARIES)
    get_target_property(ilibs ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS libs ilibs)
      if(l MATCHES "${pattern}")
        set(found TRUE)
      elseif(TARGET ${l} AND NOT l MATCHES "::")
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# bv_fuzz_covered(out)
# The project's libraries the fuzz targets link, directly or through other
# libraries: the code that gets the coverage counters.
function(bv_fuzz_covered out)
  get_property(todo GLOBAL PROPERTY BV_FUZZ_TARGETS)
  set(seen)
  set(libs)
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t MATCHES "::")
      continue()
    endif()
    get_target_property(real ${t} ALIASED_TARGET)
    if(real)
      set(t ${real})
    endif()
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC|SHARED|MODULE)_LIBRARY$")
      list(APPEND libs ${t})
    endif()
    get_target_property(direct ${t} LINK_LIBRARIES)
    get_target_property(passed ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS direct passed)
      if(l)
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  get_property(fuzzers GLOBAL PROPERTY BV_FUZZ_TARGETS)
  set(${out} ${libs} ${fuzzers} PARENT_SCOPE)
endfunction()

# bv_compile_settings(dir...)
# Precompiled headers, and batches where BV_UNITY asks for them, for every
# library and program of the folders (and their subfolders).
function(bv_compile_settings)
  bv_compile_targets(targets ${ARGN})
  # First what each target compiles like, and how many sources compile like
  # it: a precompiled header takes about as long as a compile, so it pays
  # where three or more sources share it, whether in one target or in many
  # one-file targets (the fuzz targets and the benchmarks). A batched
  # target's sources count one by one: each is also parsed on its own by
  # standalone_sources, with the header.
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(BV_FUZZ AND NOT t IN_LIST BV_FUZZ_COVERED)
      get_target_property(options ${t} COMPILE_OPTIONS)
      if(options)
        list(REMOVE_ITEM options -fsanitize=fuzzer-no-link)
        set_property(TARGET ${t} PROPERTY COMPILE_OPTIONS ${options})
      endif()
    endif()
    # Object libraries (the tests' support) are left as they are.
    if(type STREQUAL "OBJECT_LIBRARY")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count EQUAL 0)
      continue()
    endif()
    if(BV_UNITY AND NOT t MATCHES "${BV_UNITY_EXCLUDE}")
      bv_unity(${t})
    endif()
    bv_links_to(qt ${t} "^Qt6::")
    bv_links_to(gtest ${t} "^GTest::")
    bv_links_to(qtest ${t} "^Qt6::Test$")
    set(kinds)
    if(qt)
      list(APPEND kinds QT)
    endif()
    if(qtest)
      list(APPEND kinds QTEST)
    endif()
    if(gtest)
      list(APPEND kinds GTEST)
    endif()
    bv_compile_key(key ${t})
    string(JOIN "_" key ${key} ${kinds})
    set_property(TARGET ${t} PROPERTY BV_COMPILE_KEY ${key})
    set_property(TARGET ${t} PROPERTY BV_PCH_KINDS ${kinds})
    get_property(shared GLOBAL PROPERTY BV_PCH_COMPILES_${key})
    if(NOT shared)
      set(shared 0)
    endif()
    math(EXPR shared "${shared} + ${count}")
    set_property(GLOBAL PROPERTY BV_PCH_COMPILES_${key} ${shared})
  endforeach()
  foreach(t IN LISTS targets)
    get_target_property(key ${t} BV_COMPILE_KEY)
    if(NOT key)
      continue()
    endif()
    # Most test programs (and several libraries) compile with the same
    # options and the same headers: the first of them precompiles the
    # headers, the others use its header.
    get_property(owner GLOBAL PROPERTY BV_PCH_OWNER_${key})
    get_property(shared GLOBAL PROPERTY BV_PCH_COMPILES_${key})
    if(BV_PCH AND owner)
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${owner})
    elseif(shared GREATER_EQUAL 3)
      get_target_property(kinds ${t} BV_PCH_KINDS)
      bv_precompile(${t} ${kinds})
      set_property(GLOBAL PROPERTY BV_PCH_OWNER_${key} ${t})
    endif()
  endforeach()
endfunction()

# bv_compile_targets(out dir...)
# The libraries and programs of the folders and their subfolders.
function(bv_compile_targets out)
  set(all)
  foreach(dir IN LISTS ARGN)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    bv_compile_targets(below ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$|^EXECUTABLE$")
        list(APPEND all ${t})
      endif()
    endforeach()
    list(APPEND all ${below})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# bv_unity(target)
# A target's sources compiled in batches. A test program's files are mostly the same headers and GoogleTest's inline code
# around a little of their own: a batch of 32 compiles in about 60 % of the
# time of four batches of 8.
# The libraries' files carry more code of their own, compiled optimised, and
# keep smaller batches, which spread better over the cores. The last batch
# takes what is left over rather than making one of its own: a batch of a
# few files costs nearly as much as a full one (the headers they share), so
# 37 files are one batch, not 32 and 5, and 19 files two of 10 and 9.
function(bv_unity t)
  get_target_property(sources ${t} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(count 0)
  foreach(s IN LISTS sources)
    get_source_file_property(skip ${s} TARGET_DIRECTORY ${t} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT skip)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count LESS 2)
    return()
  endif()
  bv_links_to(gtest ${t} "^GTest::")
  if(gtest)
    set(batch ${BV_UNITY_TEST_BATCH})
  else()
    set(batch 8)
  endif()
  math(EXPR batches "${count} / ${batch}")
  if(batches GREATER 0)
    math(EXPR batch "(${count} + ${batches} - 1) / ${batches}")
  endif()
  set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
endfunction()

# Sources of a folder, picked up by pattern so that adding a file needs no list edit.
function(bv_sources out dir)
  file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Sources of a folder and its subject folders, leaving out the widget folder
# ui/, which is a library of its own.
function(bv_sources_tree out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  list(FILTER found EXCLUDE REGEX "^${dir}/ui/")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# bv_layer(name DIRS dir... [PUBLIC lib...])
# One static library made of the .cpp files of the given folders and of their
# subject folders (a ui/ folder below them excepted).
function(bv_layer name)
  cmake_parse_arguments(L "" "" "DIRS;PUBLIC" ${ARGN})
  set(all)
  foreach(d IN LISTS L_DIRS)
    bv_sources_tree(found ${d})
    list(APPEND all ${found})
  endforeach()
  add_library(${name} STATIC ${all})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC})
endfunction()

# bv_depends_on(out "lib..." wanted)
# Whether one of the libraries is the wanted one or links it, however deep.
function(bv_depends_on out libs wanted)
  set(todo ${libs})
  set(seen)
  while(todo)
    list(POP_FRONT todo lib)
    if(lib STREQUAL wanted)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${lib} OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# bv_test_dir(name DIRS path... [EXCLUDE path...] LIBS lib...)
# One GoogleTest executable made of the tests below the given folders of
# tests/ (which mirror the source folders), less the folders and files of
# EXCLUDE that other programs take; each test suite is a CTest test.
function(bv_test_dir name)
  cmake_parse_arguments(T "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(found)
  foreach(d IN LISTS T_DIRS)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${d})
      file(GLOB_RECURSE in_dir CONFIGURE_DEPENDS "${d}/*.cpp" "${d}/*.h")
      list(APPEND found ${in_dir})
    elseif(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d})
      list(APPEND found ${CMAKE_CURRENT_SOURCE_DIR}/${d})
    endif()
  endforeach()
  foreach(x IN LISTS T_EXCLUDE)
    list(FILTER found EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${x}(/|$)")
  endforeach()
  if(NOT found)
    return()
  endif()
  foreach(lib IN LISTS T_LIBS)
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "tests in ${T_DIRS} need the library ${lib}, which does not exist")
    endif()
  endforeach()
  add_executable(${name} ${found})
  target_compile_options(${name} PRIVATE ${BV_TEST_CODE_OPTIONS})
  # The sanitizer defaults and the test files directly: an object library's
  # objects do not pass on through bv_test_support.
  target_link_libraries(${name} PRIVATE ${T_LIBS} bv_test_support bv_test_files bv_sanitizer_defaults GTest::gtest
                        Threads::Threads)
  # A program with windows fails a test on a modal run it did not expect.
  bv_depends_on(windows "${T_LIBS}" platform_ui)
  if(windows)
    target_link_libraries(${name} PRIVATE bv_test_modal_guard)
  endif()
  target_compile_definitions(${name} PRIVATE
    BV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  bv_test_suites(${name})
endfunction()

# bv_test_suites(program)
# The CTest tests of a GoogleTest program, listed each time the program is
# linked: a suite with a cost in tests/suite-costs.txt alone
# ("program.Suite"), the others BV_SUITES_PER_TEST to a process
# ("program.First+Second+..."), whose start costs more than most suites.
set(BV_SUITES_PER_TEST 6 CACHE STRING "Suites without a cost of their own run in one process, this many at most")
function(bv_test_suites name)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${name}> -D PREFIX=${name}
            -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D OUT=${list_file}
            -D COSTS=${PROJECT_SOURCE_DIR}/tests/suite-costs.txt -D SUITES_PER_TEST=${BV_SUITES_PER_TEST}
            -P ${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake
    COMMENT "Test suites of ${name}" VERBATIM)
  # Before the program is built there are no suites, and a test that fails
  # says so.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [=[${list_file}]=])\n"
    "  include([=[${list_file}]=])\n"
    "else()\n"
    "  add_test(${name}.NOT_BUILT ${name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# bv_fuzzer(name SOURCE file LIBS lib...)
# A libFuzzer target, run under CTest for BV_FUZZ_SECONDS from its seed corpus.
function(bv_fuzzer name)
  cmake_parse_arguments(F "" "SOURCE" "LIBS" ${ARGN})
  if(NOT BV_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCE})
  target_compile_options(${name} PRIVATE ${BV_TEST_CODE_OPTIONS})
  set_property(GLOBAL APPEND PROPERTY BV_FUZZ_TARGETS ${name})
  target_link_libraries(${name} PRIVATE ${F_LIBS} bv_sanitizer_defaults)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${work})
  set(dirs ${work})
  if(EXISTS ${seeds})
    list(APPEND dirs ${seeds})
  endif()
  add_test(NAME fuzz.${name}
           COMMAND ${name} -max_total_time=${BV_FUZZ_SECONDS} -rss_limit_mb=2048 ${dirs}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endfunction()

# bv_benchmark(name SOURCE file... LIBS lib...)
# A Google Benchmark executable; under CTest it only runs once, briefly, so that it
# keeps working. Real figures come from scripts/bench.sh on an optimised build.
function(bv_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCE;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCE})
  target_compile_options(${name} PRIVATE ${BV_TEST_CODE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  if(TARGET bv_sanitizer_defaults)
    target_link_libraries(${name} PRIVATE bv_sanitizer_defaults)
  endif()
  target_compile_definitions(${name} PRIVATE
    BV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(BV_TESTS)
    add_test(NAME bench.${name} COMMAND ${name} --benchmark_min_time=0.001)
    set_tests_properties(bench.${name} PROPERTIES LABELS bench
      ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
endfunction()

find_package(Threads REQUIRED)
find_package(GTest)
find_package(benchmark)


# Sanitizer defaults linked into every executable of the project, so that a
# test, a fuzzer or a tool started by hand behaves the same as under CTest.
add_library(bv_sanitizer_defaults OBJECT ${PROJECT_SOURCE_DIR}/cmake/SanitizerDefaults.cpp)
