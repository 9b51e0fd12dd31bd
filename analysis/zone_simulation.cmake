# The model's simulator of one zone's field data, for the planner and the
# benchmarks. Included from the top level; defined once.
include_guard(GLOBAL)
add_library(dogpop_zone_simulation STATIC ${CMAKE_CURRENT_LIST_DIR}/zone_simulation.cpp)
target_include_directories(dogpop_zone_simulation PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(dogpop_zone_simulation PUBLIC dogpop_build_flags)
set_target_properties(dogpop_zone_simulation PROPERTIES POSITION_INDEPENDENT_CODE ON)

if(DOGPOP_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(dogpop_zone_simulation_test ${CMAKE_CURRENT_LIST_DIR}/tests/zone_simulation_test.cpp)
  target_link_libraries(dogpop_zone_simulation_test PRIVATE dogpop_zone_simulation GTest::gtest_main)
  gtest_discover_tests(dogpop_zone_simulation_test DISCOVERY_TIMEOUT 60)
endif()
