# Run when CTest starts (a directory's TEST_INCLUDE_FILES, written by
# mivaro_add_suite_tests): lists the program's tests once it is newer than the
# list, and adds one CTest test per gtest test suite, which runs that suite's tests
# in one process.
#
# In: program, tests_file (where the list is kept), working_dir, properties
# (name value... for every suite), target (names the stand-in test when the
# program is not built).

if(NOT EXISTS "${program}")
  add_test("${target}_NOT_BUILT" "${target}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${tests_file}" OR NOT "${tests_file}" IS_NEWER_THAN "${program}"
   OR NOT "${tests_file}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
  execute_process(COMMAND "${program}" --gtest_list_tests
    WORKING_DIRECTORY "${working_dir}" TIMEOUT 30
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} --gtest_list_tests failed (${status}):\n${listing}${errors}")
  endif()
  # A suite is a line that does not start with a space: "Name." or, typed or
  # instantiated, "Prefix/Name/0.  # TypeParam = ...".
  string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*" lines "${listing}")
  # Skipped only when every test of the suite that runs skipped and none failed:
  # gtest's summary then ends with the skipped tests (and the count of disabled ones).
  set(all_skipped "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)*(\n  YOU HAVE [0-9]+ DISABLED TESTS?\n\n)?$")
  set(script "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
    # A suite of disabled tests only runs as the child of another test.
    if(suite MATCHES "(^|/)DISABLED_")
      continue()
    endif()
    string(APPEND script
      "add_test([==[${suite}]==] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${working_dir}]==]"
      " SKIP_REGULAR_EXPRESSION [==[${all_skipped}]==]")
    foreach(word IN LISTS properties)
      string(APPEND script " [==[${word}]==]")
    endforeach()
    string(APPEND script ")\n")
  endforeach()
  file(WRITE "${tests_file}" "${script}")
endif()
include("${tests_file}")
