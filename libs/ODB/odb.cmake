# Included from libs/CMakeLists.txt right after the odb row.
# The built-in waypoint symbol, folder and direction images, drawn by a host tool of ours
# into the resource folder (docs/symbol-images.md). odb_symbol_images: the target that draws
# them.
add_executable(odb_symbol_image_gen ${CMAKE_CURRENT_LIST_DIR}/symbols/gen/odb_SymbolImageGen.cpp)
target_include_directories(odb_symbol_image_gen PRIVATE ${KELVANE_LIBS_DIR})
target_link_libraries(odb_symbol_image_gen PRIVATE Qt6::Gui)
set(odb_symbol_images_stamp ${CMAKE_CURRENT_BINARY_DIR}/odb_symbol_images.stamp)
add_custom_command(OUTPUT ${odb_symbol_images_stamp}
  COMMAND ${KELVANE_DRAWING_TOOL} $<TARGET_FILE:odb_symbol_image_gen> ${KELVANE_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${odb_symbol_images_stamp}
  DEPENDS odb_symbol_image_gen ${CMAKE_CURRENT_LIST_DIR}/symbols/odb_SymbolNames.h
  COMMENT "Drawing the waypoint symbol images"
  VERBATIM)
add_custom_target(odb_symbol_images ALL DEPENDS ${odb_symbol_images_stamp})
add_test(NAME odb_symbol_images_deterministic
  COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:odb_symbol_image_gen>
    -DEXTENSION=tiff -DCOUNT=285 -P ${CMAKE_SOURCE_DIR}/cmake/KelvaneImagesSame.cmake)
set_tests_properties(odb_symbol_images_deterministic PROPERTIES LABELS odb_symbols
  TIMEOUT ${KELVANE_TEST_TIME_LIMIT})

# The public surface of the database's folders: the headers of each folder that the libraries
# above (and their tests) may include (docs/geographic-database.md). scripts/check-layering.py
# holds every file of another library to it; the database's own folders see each other's
# headers in their one-way order, and the benchmarks and fuzz targets see them all.
kelvane_public_headers(odb
  ODB/core odb_BadStream.h odb_DatabaseInfo.h odb_DocInfo.h odb_ExtFeatureId.h odb_Key.h odb_Links.h
           odb_Name.h odb_NameTable.h
  ODB/workspace odb_GeotaggedPhotos.h odb_ImageFile.h odb_Thumbnail.h odb_WorkspaceFolders.h
  ODB/symbols odb_ImageBroadcaster.h odb_Symbol.h odb_SymbolImageMap.h odb_WaypointImages.h
  ODB/maps odb_Map.h odb_MapIds.h odb_Volume.h
  ODB/geocaches odb_GeocacheData.h odb_GeocacheNames.h odb_GeocacheVisit.h
  ODB/waypoints odb_AdventureMetadata.h odb_Waypoint.h odb_WaypointId.h odb_WaypointType.h
  ODB/settings odb_Registry.h odb_RoutePreferences.h odb_RoutePreferencesIntf.h
  PRO/ pro_Profile.h pro_ProfileManager.h
  ODB/routes odb_InvalidRoute.h odb_Maneuver.h odb_Path.h odb_Route.h odb_RouteId.h odb_RouteNode.h
             odb_RoutePointPositionIntf.h odb_RouteTrail.h odb_RouteUtilities.h odb_RouteWaypoint.h
  ODB/tracks odb_Track.h odb_TrackFilter.h odb_TrackId.h odb_Trackpoint.h
  ODB/overlays odb_DegreesBox.h odb_JnxOverlayData.h odb_JnxTile.h odb_KmlGroundOverlay.h
               odb_KmlOverlayData.h odb_OverlayIds.h
  ODB/database odb_Broadcaster.h odb_Database.h odb_Filter.h odb_Observer.h odb_Tables.h
               odb_UndoActions.h
  ODB/operations odb_Merge.h odb_OverlayMoves.h odb_TrackDeviceInfo.h
  ODB/legacy odb_OldOverlayData.h odb_WaypointId100to143.h)
