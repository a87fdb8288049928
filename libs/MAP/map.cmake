# Included from libs/CMakeLists.txt before the map row.
# The map point symbols and road shields, drawn by a host tool of ours into the resource folder
# (docs/map-symbol-images.md). map_symbol_images: the target that draws them.
add_executable(map_symbol_image_gen ${CMAKE_CURRENT_LIST_DIR}/gen/map_SymbolImageGen.cpp)
target_link_libraries(map_symbol_image_gen PRIVATE Qt6::Gui)
set(map_symbol_images_stamp ${CMAKE_CURRENT_BINARY_DIR}/map_symbol_images.stamp)
add_custom_command(OUTPUT ${map_symbol_images_stamp}
  COMMAND map_symbol_image_gen ${KELVANE_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${map_symbol_images_stamp}
  DEPENDS map_symbol_image_gen
  COMMENT "Drawing the map point symbols and road shields"
  VERBATIM)
add_custom_target(map_symbol_images ALL DEPENDS ${map_symbol_images_stamp})
add_test(NAME map_symbol_images_deterministic
  COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:map_symbol_image_gen>
    -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/map_symbol_images_check
    -P ${CMAKE_CURRENT_LIST_DIR}/gen/map_SymbolImagesSame.cmake)
set_tests_properties(map_symbol_images_deterministic PROPERTIES LABELS map)
