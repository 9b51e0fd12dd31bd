# The library and the analysis layer configure and build with nothing but a
# C++ compiler and CMake: every front end off, and the packages the front
# ends and tests use made unfindable.
#   cmake -DSOURCE=... -DWORK=... -P library_alone.cmake
file(REMOVE_RECURSE ${WORK})
set(unfindable GTest benchmark CLI11 tomlplusplus nlohmann_json NLopt Python3 R)
set(args)
foreach(package ${unfindable})
  list(APPEND args -DCMAKE_DISABLE_FIND_PACKAGE_${package}=TRUE)
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -DCMAKE_BUILD_TYPE=Release
          -DDOGPOP_BUILD_TESTS=OFF -DDOGPOP_BUILD_EXAMPLES=OFF -DDOGPOP_BUILD_CLI=OFF
          -DDOGPOP_BUILD_PYTHON=OFF -DDOGPOP_BUILD_R=OFF -DDOGPOP_BUILD_WINDOWS=OFF
          -DDOGPOP_BUILD_BENCH=OFF ${args}
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the library alone failed:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --parallel 4
                RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the library alone failed:\n${out}")
endif()
foreach(library dogpop dogpop_analysis)
  file(GLOB found ${WORK}/lib${library}.so ${WORK}/*/lib${library}.so)
  if(NOT found)
    message(FATAL_ERROR "lib${library}.so was not built")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
