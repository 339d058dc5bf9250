# Configures, builds and runs the consumer project in a fresh directory.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR} -DQX_SOURCE_DIR=${QX_SOURCE_DIR}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "consumer configure failed")
endif()
# JOBS jobs, as every script of tools/ runs (default: the number of cores).
if(DEFINED ENV{JOBS} AND NOT "$ENV{JOBS}" STREQUAL "")
  set(jobs $ENV{JOBS})
else()
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --target consumer -j ${jobs} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "consumer build failed")
endif()
execute_process(COMMAND ${WORK_DIR}/consumer RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "consumer program failed: ${rc}")
endif()
# The parent project builds no tests or benchmarks of ours.
if(EXISTS ${WORK_DIR}/dorvane/tests OR EXISTS ${WORK_DIR}/dorvane/bench)
  message(FATAL_ERROR "tests or benchmarks were configured inside a parent project")
endif()
