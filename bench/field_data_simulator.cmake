# Simulated field data packed as a host packs it, for the benchmarks that
# measure fits and for tests that want realistic fits. Included from bench/
# and tests/; defined once whichever comes first.
include_guard(GLOBAL)
# The counts come from the analysis layer's simulator, compiled in here so
# that the tests below the analysis layer need nothing of it but this file.
add_library(dogpop_field_data_simulator STATIC ${CMAKE_CURRENT_LIST_DIR}/field_data_simulator.cpp
  ${PROJECT_SOURCE_DIR}/analysis/zone_simulation.cpp)
# The counts come back as the C interface's dogpop_zone: its header only.
target_include_directories(dogpop_field_data_simulator PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/analysis/include)
target_link_libraries(dogpop_field_data_simulator PUBLIC dogpop_build_flags)
