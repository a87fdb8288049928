# Included from libs/CMakeLists.txt after the map row.
# The fill textures and line pattern images of the map's brushes and pens, drawn by a host tool
# of ours into the resource folder (docs/map-styles.md). map_style_images: the target that
# draws them.
add_executable(map_style_image_gen ${CMAKE_CURRENT_LIST_DIR}/gen/map_StyleImageGen.cpp)
target_link_libraries(map_style_image_gen PRIVATE Qt6::Gui)
set(map_style_images_stamp ${CMAKE_CURRENT_BINARY_DIR}/map_style_images.stamp)
add_custom_command(OUTPUT ${map_style_images_stamp}
  COMMAND map_style_image_gen ${KELVANE_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${map_style_images_stamp}
  DEPENDS map_style_image_gen
  COMMENT "Drawing the map textures and line patterns"
  VERBATIM)
add_custom_target(map_style_images ALL DEPENDS ${map_style_images_stamp})
