# Runs PROGRAM with no display variables set: it must fail and name the missing desktop.
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 20)
if(status EQUAL 0)
  message(FATAL_ERROR "the program succeeded without a display")
endif()
if(NOT err MATCHES "needs a graphical desktop")
  message(FATAL_ERROR "no message about the missing desktop; it printed: ${out}${err}")
endif()
