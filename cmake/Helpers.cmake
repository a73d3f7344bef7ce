include(GoogleTest)

add_library(wrimble_test_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
target_link_libraries(wrimble_test_main PUBLIC GTest::gtest)

# wrimble_test(<name> SOURCES <files...> LIBS <libs...>)
# One GoogleTest executable, registered with CTest test by test. Tests run headless (tests/support/TestMain.cpp
# picks SDL's dummy drivers) with the writable path in the build tree, so a test run never touches a player's saves.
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
      TIMEOUT 300)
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
