# Runs PROGRAM, a test program whose tests need widgets, as by hand where no display is named
# (the display variables as the test sets them), with the one test FILTER names: the test
# draws off screen and passes, and the program leaves nothing in its temporary folder (a
# scratch folder of the test's own, KelvaneScratch.cmake).
include(KelvaneScratch)
kelvane_scratch_folder(SCRATCH tests-off-screen)
set(ENV{TMPDIR} "${SCRATCH}")
execute_process(COMMAND ${PROGRAM} --gtest_filter=${FILTER}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
# A filter that matches nothing would pass too.
if(NOT status EQUAL 0 OR NOT out MATCHES "\\[  PASSED  \\] 1 test\\.")
  kelvane_scratch_end("${FILTER} ended with status ${status}, printing: ${out}${err}")
endif()
file(GLOB left LIST_DIRECTORIES true "${SCRATCH}/*")
if(left)
  kelvane_scratch_end("the tests left in the temporary folder: ${left}")
endif()
kelvane_scratch_end()
