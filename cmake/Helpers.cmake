include(GoogleTest)

# The exit status of a test program all of whose cases that ran were skipped (none passed, none failed); CTest
# reports such a test as skipped and every other nonzero status as failed.
set(WRIMBLE_TEST_SKIPPED_STATUS 77)

add_library(wrimble_test_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
target_link_libraries(wrimble_test_main PUBLIC GTest::gtest)
target_compile_definitions(wrimble_test_main PUBLIC WRIMBLE_TEST_SKIPPED_STATUS=${WRIMBLE_TEST_SKIPPED_STATUS})

# wrimble_test(<name> SOURCES <files...> LIBS <libs...>)
# One GoogleTest executable, registered with CTest test by test; a test is skipped when its program ends with
# WRIMBLE_TEST_SKIPPED_STATUS and failed on any other nonzero status. Tests run headless
# (tests/support/TestMain.cpp picks SDL's dummy drivers) with the writable path in the build tree, so a test
# run never touches a player's saves.
function(wrimble_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} wrimble_test_main GTest::gtest GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    WRIMBLE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    WRIMBLE_RESOURCE_ROOT="${WRIMBLE_RESOURCE_ROOT}"
    WRIMBLE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Cases are named by their name generators; without NO_PRETTY_VALUES CTest would append every printed
  # parameter (hundreds of characters of bytes for a struct) to the name of each named case.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES
      ENVIRONMENT "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data/${name}"
      TIMEOUT 300
      SKIP_RETURN_CODE ${WRIMBLE_TEST_SKIPPED_STATUS})
  # gtest_discover_tests also gives every test a skip pattern on "[  SKIPPED ]", which CTest looks for before
  # the exit status, so a test that failed after any such line in its output (a part it skipped, a child's
  # output, a message) would be reported skipped; and CTest only adds to a test's patterns. CTest reads the
  # discovered tests through cmake/TestsWithoutSkipMark.cmake instead, which leaves the pattern out.
  get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(POP_BACK includes discovered)
  string(REGEX REPLACE "_include\\.cmake$" "_tests.cmake" tests_file "${discovered}")
  set(reader "${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_without_skip_mark.cmake")
  file(WRITE "${reader}"
    "set(WRIMBLE_TEST_PROGRAM [==[${name}]==])\n"
    "set(WRIMBLE_DISCOVERED_TESTS [==[${tests_file}]==])\n"
    "include([==[${CMAKE_SOURCE_DIR}/cmake/TestsWithoutSkipMark.cmake]==])\n")
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${includes} "${reader}")
endfunction()

# wrimble_bench(<name> SOURCES <files...> LIBS <libs...>)
function(wrimble_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    WRIMBLE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    WRIMBLE_RESOURCE_ROOT="${WRIMBLE_RESOURCE_ROOT}")
endfunction()
