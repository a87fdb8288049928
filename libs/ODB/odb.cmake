# Included from libs/CMakeLists.txt before the odb row.
# The built-in waypoint symbol, folder and direction images, drawn by a host tool of ours
# into the resource folder (docs/symbol-images.md). odb_symbol_images: the target that draws
# them.
add_executable(odb_symbol_image_gen ${CMAKE_CURRENT_LIST_DIR}/gen/odb_SymbolImageGen.cpp)
target_include_directories(odb_symbol_image_gen PRIVATE ${KELVANE_LIBS_DIR})
target_link_libraries(odb_symbol_image_gen PRIVATE Qt6::Gui)
set(odb_symbol_images_stamp ${CMAKE_CURRENT_BINARY_DIR}/odb_symbol_images.stamp)
add_custom_command(OUTPUT ${odb_symbol_images_stamp}
  COMMAND odb_symbol_image_gen ${KELVANE_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${odb_symbol_images_stamp}
  DEPENDS odb_symbol_image_gen ${CMAKE_CURRENT_LIST_DIR}/odb_SymbolNames.h
  COMMENT "Drawing the waypoint symbol images"
  VERBATIM)
add_custom_target(odb_symbol_images ALL DEPENDS ${odb_symbol_images_stamp})
add_test(NAME odb_symbol_images_deterministic
  COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:odb_symbol_image_gen>
    -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/odb_symbol_images_check
    -DEXTENSION=tiff -DCOUNT=285 -P ${CMAKE_SOURCE_DIR}/cmake/KelvaneImagesSame.cmake)
set_tests_properties(odb_symbol_images_deterministic PROPERTIES LABELS odb)
