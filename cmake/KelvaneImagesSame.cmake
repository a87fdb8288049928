# Runs an image generator twice and fails unless both runs wrote the same bytes.
# GENERATOR: the generator, given the folder to draw into; EXTENSION: the images' file
# extension; COUNT: how many images a run writes, in any folder below its own. The runs draw
# into a scratch folder (KelvaneScratch.cmake), which also takes the generator's own temporary
# files.
include(${CMAKE_CURRENT_LIST_DIR}/KelvaneScratch.cmake)
kelvane_scratch_folder(folder images)
file(MAKE_DIRECTORY "${folder}/tmp")
set(ENV{TMPDIR} "${folder}/tmp")
set(ENV{XDG_RUNTIME_DIR} "${folder}/tmp")
foreach(run a b)
  execute_process(COMMAND ${GENERATOR} ${folder}/${run} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    kelvane_scratch_end("The generator failed: ${result}")
  endif()
endforeach()
file(GLOB_RECURSE images RELATIVE ${folder}/a ${folder}/a/*.${EXTENSION})
list(LENGTH images count)
if(NOT count EQUAL ${COUNT})
  kelvane_scratch_end("The generator wrote ${count} images, not ${COUNT}")
endif()
foreach(image IN LISTS images)
  file(SHA256 ${folder}/a/${image} first)
  file(SHA256 ${folder}/b/${image} second)
  if(NOT first STREQUAL second)
    kelvane_scratch_end("${image} differs between two runs")
  endif()
endforeach()
kelvane_scratch_end()
