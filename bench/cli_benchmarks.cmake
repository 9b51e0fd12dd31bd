# Measurements of the dogpop command on simulated zones (run by hand, not by
# CTest): zones per second, how often the intervals hold the truth, and the
# memory a large file takes.
add_library(dogpop_simulated_zones STATIC ${CMAKE_CURRENT_LIST_DIR}/simulated_zones.cpp)
target_link_libraries(dogpop_simulated_zones PUBLIC dogpop_field_data_simulator dogpop_cli_parts)

add_executable(dogpop_zone_throughput ${CMAKE_CURRENT_LIST_DIR}/zone_throughput.cpp)
target_link_libraries(dogpop_zone_throughput PRIVATE dogpop_simulated_zones)

add_executable(dogpop_interval_coverage ${CMAKE_CURRENT_LIST_DIR}/interval_coverage.cpp)
target_link_libraries(dogpop_interval_coverage PRIVATE dogpop_simulated_zones)

# The simulated zones as a file, for the page's measurement (bench/page_speed.py).
add_executable(dogpop_simulated_file ${CMAKE_CURRENT_LIST_DIR}/simulated_file.cpp)
target_link_libraries(dogpop_simulated_file PRIVATE dogpop_simulated_zones)

add_executable(dogpop_plan_throughput ${CMAKE_CURRENT_LIST_DIR}/plan_throughput.cpp)
target_link_libraries(dogpop_plan_throughput PRIVATE dogpop_cli_parts)

# Peak memory of `dogpop check` as a multiple of the file's size.
add_executable(dogpop_read_memory ${CMAKE_CURRENT_LIST_DIR}/read_memory.cpp)
target_compile_definitions(dogpop_read_memory PRIVATE DOGPOP_COMMAND="$<TARGET_FILE:dogpop_command>")
target_link_libraries(dogpop_read_memory PRIVATE dogpop_build_flags)
add_dependencies(dogpop_read_memory dogpop_command)

# Peak memory of `dogpop fit` on 10,000 and 100,000 simulated zones, per report form.
add_executable(dogpop_fit_memory ${CMAKE_CURRENT_LIST_DIR}/fit_memory.cpp)
target_compile_definitions(dogpop_fit_memory PRIVATE DOGPOP_COMMAND="$<TARGET_FILE:dogpop_command>")
target_link_libraries(dogpop_fit_memory PRIVATE dogpop_simulated_zones)
add_dependencies(dogpop_fit_memory dogpop_command)

# Profile against calibrated intervals: coverage per kind of zone and cost.
add_executable(dogpop_calibrated_coverage ${CMAKE_CURRENT_LIST_DIR}/calibrated_coverage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zone_kinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/posterior_intervals.cpp)
target_link_libraries(dogpop_calibrated_coverage PRIVATE dogpop_analysis_parts)

# The wall time of calibrated against profile intervals, all cores.
add_executable(dogpop_calibrated_cost ${CMAKE_CURRENT_LIST_DIR}/calibrated_cost.cpp)
target_link_libraries(dogpop_calibrated_cost PRIVATE dogpop_simulated_zones)

# Zone sets where fits go wrong, with the truth and the best of many starts,
# scored for any build's `dogpop fit --json` by fit_regimes_report.py.
add_executable(dogpop_fit_regimes ${CMAKE_CURRENT_LIST_DIR}/fit_regimes.cpp
  ${PROJECT_SOURCE_DIR}/analysis/tests/dense_profile.cpp)
target_link_libraries(dogpop_fit_regimes PRIVATE dogpop_simulated_zones dogpop_analysis_parts)

# Where fields break the model: coverage, bias and the goodness-of-fit check
# per kind of departure.
add_executable(dogpop_field_model_coverage ${CMAKE_CURRENT_LIST_DIR}/field_model_coverage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_departures.cpp)
target_link_libraries(dogpop_field_model_coverage PRIVATE dogpop_analysis_parts)

# A zone's fit, profile and calibrated intervals against the floor of its
# interval ends, per kind of zone; and two builds' ends compared.
add_executable(dogpop_interval_cost ${CMAKE_CURRENT_LIST_DIR}/interval_cost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zone_kinds.cpp)
target_link_libraries(dogpop_interval_cost PRIVATE dogpop_analysis_parts)
