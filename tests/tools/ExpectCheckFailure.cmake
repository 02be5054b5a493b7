# Runs `formview --check DEFINITION` and fails unless it exits 1 and prints EXPECTED.
execute_process(COMMAND ${FORMVIEW} --check ${DEFINITION}
  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_VARIABLE output)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "formview --check exited with ${result}, not 1:\n${errors}")
endif()
string(FIND "${errors}" "${EXPECTED}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "formview --check did not print\n  ${EXPECTED}\nbut:\n${errors}")
endif()
