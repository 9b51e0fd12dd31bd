# Simulated field data packed as a host packs it, for the benchmarks that
# measure fits and for tests that want realistic fits. Included from bench/
# and tests/; defined once whichever comes first.
include_guard(GLOBAL)
add_library(dogpop_field_data_simulator STATIC ${CMAKE_CURRENT_LIST_DIR}/field_data_simulator.cpp)
target_include_directories(dogpop_field_data_simulator PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(dogpop_field_data_simulator PUBLIC dogpop_build_flags)
