# Runs PROGRAM where no window can open (the display variables as the test sets them): it must
# end with status 1 and name the missing desktop, without Qt's abort and without a crash log.
# The user's folders lie in a scratch folder of the test's own (KelvaneScratch.cmake).
include(KelvaneScratch)
kelvane_scratch_folder(SCRATCH no-display)
set(ENV{HOME} "${SCRATCH}")
set(ENV{XDG_CACHE_HOME} "${SCRATCH}/cache")
set(ENV{XDG_CONFIG_HOME} "${SCRATCH}/config")
set(ENV{XDG_DATA_HOME} "${SCRATCH}/data")
set(ENV{XDG_RUNTIME_DIR} "${SCRATCH}")
set(ENV{TMPDIR} "${SCRATCH}")
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
  TIMEOUT 20)
if(NOT status EQUAL 1)
  kelvane_scratch_end("the program ended with ${status}, not 1; it printed: ${out}${err}")
endif()
if(NOT err MATCHES "needs a graphical desktop" OR err MATCHES "Reinstalling")
  kelvane_scratch_end("no message about the missing desktop; it printed: ${out}${err}")
endif()
file(GLOB_RECURSE crashes "${SCRATCH}/*.crash")
if(crashes)
  kelvane_scratch_end("the program left a crash log: ${crashes}")
endif()
kelvane_scratch_end()
