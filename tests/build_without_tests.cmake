# Configures SOURCE_DIR in BUILD_DIR with the tests off and GoogleTest out of
# reach, as on a machine without it, and builds the program alone.
# cmake -DSOURCE_DIR=... -DBUILD_DIR=... [-DBUILD_TYPE=...] [-DLAUNCHER=...]
#       [-DCOMPILER=...] -P build_without_tests.cmake
file(REMOVE_RECURSE "${BUILD_DIR}")
set(options -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)
if(BUILD_TYPE)
  list(APPEND options -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
endif()
if(LAUNCHER)
  list(APPEND options -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
if(COMPILER)
  list(APPEND options -DCMAKE_CXX_COMPILER=${COMPILER})
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} ${options}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring without tests failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target veilcard -j 2
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the program without tests failed")
endif()
if(NOT EXISTS ${BUILD_DIR}/veilcard)
  message(FATAL_ERROR "no program in ${BUILD_DIR}")
endif()
