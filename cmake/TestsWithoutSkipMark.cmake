# Read by CTest, in place of the include file of gtest_discover_tests: the tests discovered in the program
# WRIMBLE_TEST_PROGRAM (written to WRIMBLE_DISCOVERED_TESTS when it was built), without the skip pattern on
# "[  SKIPPED ]" that gtest_discover_tests gives each of them. A test is then skipped by its exit status
# alone (SKIP_RETURN_CODE), so one that failed is reported failed whatever its output holds.
if(NOT EXISTS "${WRIMBLE_DISCOVERED_TESTS}")
  add_test(${WRIMBLE_TEST_PROGRAM}_NOT_BUILT ${WRIMBLE_TEST_PROGRAM}_NOT_BUILT)
  return()
endif()
file(READ "${WRIMBLE_DISCOVERED_TESTS}" discovered)
set(skip_mark "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
string(FIND "${discovered}" "${skip_mark}" at)
if(at EQUAL -1 AND discovered MATCHES "add_test")
  message(FATAL_ERROR "${WRIMBLE_DISCOVERED_TESTS}: no skip pattern to leave out; the form of the file "
                      "gtest_discover_tests writes has changed, and a failed test could be reported skipped")
endif()
string(REPLACE "${skip_mark}" "" discovered "${discovered}")
cmake_language(EVAL CODE "${discovered}")
