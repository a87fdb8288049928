# Runs PROGRAM where no window can open (the display variables as the test sets them): it must
# end with status 1 and name the missing desktop, without Qt's abort and without a crash log.
# SCRATCH is a folder of the test's own for the user's folders.
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(ENV{HOME} "${SCRATCH}")
set(ENV{XDG_CACHE_HOME} "${SCRATCH}/cache")
set(ENV{XDG_CONFIG_HOME} "${SCRATCH}/config")
set(ENV{XDG_DATA_HOME} "${SCRATCH}/data")
set(ENV{XDG_RUNTIME_DIR} "${SCRATCH}")
set(ENV{TMPDIR} "${SCRATCH}")
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 20)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "the program ended with ${status}, not 1; it printed: ${out}${err}")
endif()
if(NOT err MATCHES "needs a graphical desktop" OR err MATCHES "Reinstalling")
  message(FATAL_ERROR "no message about the missing desktop; it printed: ${out}${err}")
endif()
file(GLOB_RECURSE crashes "${SCRATCH}/*.crash")
if(crashes)
  message(FATAL_ERROR "the program left a crash log: ${crashes}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
