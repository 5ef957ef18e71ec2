# Runs one scenario script headless in a fresh data folder; fails on a non-zero exit status.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(
  COMMAND ${SAURIA} --headless --data-dir ${WORK}/data --script ${SCRIPT} --dump ${WORK}/dump.json
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed with status ${status}")
endif()
