# Included from libs/CMakeLists.txt before the map row.
# The map's images, drawn by host tools of ours into the resource folder:
# map_symbol_images, the point symbols and road shields (docs/map-symbol-images.md), and
# map_style_images, the fill textures and line patterns of the brushes and pens
# (docs/map-display.md, "Style textures and line patterns").
add_executable(map_symbol_image_gen ${CMAKE_CURRENT_LIST_DIR}/gen/map_SymbolImageGen.cpp)
target_link_libraries(map_symbol_image_gen PRIVATE Qt6::Gui)
set(map_symbol_images_stamp ${CMAKE_CURRENT_BINARY_DIR}/map_symbol_images.stamp)
add_custom_command(OUTPUT ${map_symbol_images_stamp}
  COMMAND ${KELVANE_DRAWING_TOOL} $<TARGET_FILE:map_symbol_image_gen> ${KELVANE_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${map_symbol_images_stamp}
  DEPENDS map_symbol_image_gen
  COMMENT "Drawing the map point symbols and road shields"
  VERBATIM)
add_custom_target(map_symbol_images ALL DEPENDS ${map_symbol_images_stamp})
add_test(NAME map_symbol_images_deterministic
  COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:map_symbol_image_gen>
    -DEXTENSION=png -DCOUNT=301 -P ${CMAKE_SOURCE_DIR}/cmake/KelvaneImagesSame.cmake)
set_tests_properties(map_symbol_images_deterministic PROPERTIES LABELS map
  TIMEOUT ${KELVANE_TEST_TIME_LIMIT})

add_executable(map_style_image_gen ${CMAKE_CURRENT_LIST_DIR}/gen/map_StyleImageGen.cpp)
target_link_libraries(map_style_image_gen PRIVATE Qt6::Gui)
set(map_style_images_stamp ${CMAKE_CURRENT_BINARY_DIR}/map_style_images.stamp)
add_custom_command(OUTPUT ${map_style_images_stamp}
  COMMAND ${KELVANE_DRAWING_TOOL} $<TARGET_FILE:map_style_image_gen> ${KELVANE_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${map_style_images_stamp}
  DEPENDS map_style_image_gen
  COMMENT "Drawing the map textures and line patterns"
  VERBATIM)
add_custom_target(map_style_images ALL DEPENDS ${map_style_images_stamp})
