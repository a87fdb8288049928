# Runs an image generator twice and fails unless both runs wrote the same bytes.
# GENERATOR: the generator, given the folder to draw into; FOLDER: where the two runs draw;
# EXTENSION: the images' file extension; COUNT: how many images a run writes, in any folder
# below its own.
foreach(run a b)
  file(REMOVE_RECURSE ${FOLDER}/${run})
  execute_process(COMMAND ${GENERATOR} ${FOLDER}/${run} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The generator failed: ${result}")
  endif()
endforeach()
file(GLOB_RECURSE images RELATIVE ${FOLDER}/a ${FOLDER}/a/*.${EXTENSION})
list(LENGTH images count)
if(NOT count EQUAL ${COUNT})
  message(FATAL_ERROR "The generator wrote ${count} images, not ${COUNT}")
endif()
foreach(image IN LISTS images)
  file(SHA256 ${FOLDER}/a/${image} first)
  file(SHA256 ${FOLDER}/b/${image} second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "${image} differs between two runs")
  endif()
endforeach()
