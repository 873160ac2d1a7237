# Run after a GoogleTest program is linked: lists its test suites and writes
# a CTest file of whole suites, so that a suite's cases share one process
# start (and show that they leave the process as they found it).
#
#   cmake -D EXE=program -D PREFIX=name -D WORKDIR=folder -D OUT=file [-D COSTS=file]
#         [-D SUITES_PER_TEST=n] -P TestSuites.cmake
#
# COSTS lists the long suites with their seconds ("program.Suite seconds"):
# CTest starts the costliest first.
execute_process(COMMAND ${EXE} --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status
                TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${status}):\n${errors}")
endif()

set(costs "")
if(COSTS AND EXISTS "${COSTS}")
  file(STRINGS "${COSTS}" costs REGEX "^[^# ]+ [0-9]+$")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

# A start of a checked test program costs about a second of the processor
# (the loader's relocations, the sanitizers' set-up and their leak check at
# the end), more than most suites' own cases: the suites without a cost of
# their own share a process, up to SUITES_PER_TEST of them one after the
# other ("program.First+Second+..."), which TestMain.cpp's checks after
# every case allow. A suite with a cost runs alone, started first.
if(NOT SUITES_PER_TEST)
  set(SUITES_PER_TEST 1)
endif()
set(content "")
set(group "")
macro(add_suites_test suites cost)
  list(JOIN ${suites} "+" joined)
  list(TRANSFORM ${suites} APPEND ".*" OUTPUT_VARIABLE filters)
  list(JOIN filters ":" filter)
  set(test "${PREFIX}.${joined}")
  string(APPEND content
    "add_test([=[${test}]=] [=[${EXE}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${test}]=] PROPERTIES LABELS unit WORKING_DIRECTORY [=[${WORKDIR}]=])\n")
  if(NOT "${cost}" STREQUAL "")
    string(APPEND content "set_tests_properties([=[${test}]=] PROPERTIES COST ${cost})\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  # A suite is a line of its own, not indented: "Suite." or "Table/Suite.  # TypeParam = ...".
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite ${CMAKE_MATCH_1})
    set(cost "")
    foreach(entry IN LISTS costs)
      if(entry MATCHES "^([^ ]+) ([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL "${PREFIX}.${suite}")
        set(cost ${CMAKE_MATCH_2})
      endif()
    endforeach()
    if(NOT cost STREQUAL "")
      set(alone ${suite})
      add_suites_test(alone ${cost})
    else()
      list(APPEND group ${suite})
      list(LENGTH group size)
      if(size GREATER_EQUAL SUITES_PER_TEST)
        add_suites_test(group "")
        set(group "")
      endif()
    endif()
  endif()
endforeach()
if(group)
  add_suites_test(group "")
endif()
if(content STREQUAL "")
  message(FATAL_ERROR "${EXE} lists no test suite")
endif()
file(WRITE ${OUT} "${content}")
