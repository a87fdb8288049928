# For the tests that run as CMake scripts: a private folder (mode 0700) of the test's own in the
# temporary folder ($TMPDIR when it is an absolute path, else /tmp), so that no test writes into
# the build, which whoever runs the tests may only be able to read.
#
# kelvane_scratch_folder(<variable> <name>): makes the folder, kelvane-<name>-<random>, and
# names it in <variable>.
# kelvane_scratch_end([<failure>...]): removes it with everything in it; with a failure, then
# stops the script with it as its error.
function(kelvane_scratch_folder variable name)
  if(IS_ABSOLUTE "$ENV{TMPDIR}")
    set(temp "$ENV{TMPDIR}")
  else()
    set(temp /tmp)
  endif()
  string(RANDOM LENGTH 12 suffix)
  set(folder "${temp}/kelvane-${name}-${suffix}")
  file(MAKE_DIRECTORY "${folder}")
  file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_property(GLOBAL PROPERTY KELVANE_SCRATCH_FOLDER "${folder}")
  set(${variable} "${folder}" PARENT_SCOPE)
endfunction()

function(kelvane_scratch_end)
  get_property(folder GLOBAL PROPERTY KELVANE_SCRATCH_FOLDER)
  file(REMOVE_RECURSE "${folder}")
  if(ARGN)
    string(JOIN "" failure ${ARGN})
    message(FATAL_ERROR "${failure}")
  endif()
endfunction()
