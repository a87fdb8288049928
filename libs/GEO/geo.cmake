# Included from libs/CMakeLists.txt before the geo row.
# The magnetic-variation table, generated from the model in data/ by a host tool of ours
# (docs/magnetic-variation.md). geo_magvar_table: the generated source.
add_executable(geo_magvar_gen ${CMAKE_CURRENT_LIST_DIR}/gen/geo_MagVarGen.cpp)
set(geo_magvar_table ${KELVANE_GENERATED_DIR}/GEO/geo_MagVarTable.cpp)
add_custom_command(OUTPUT ${geo_magvar_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVANE_GENERATED_DIR}/GEO
  COMMAND geo_magvar_gen ${CMAKE_CURRENT_LIST_DIR}/data/igrf2010.txt ${geo_magvar_table}
  DEPENDS geo_magvar_gen ${CMAKE_CURRENT_LIST_DIR}/data/igrf2010.txt
  COMMENT "Generating the magnetic-variation table"
  VERBATIM)
