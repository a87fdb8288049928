# Included from libs/CMakeLists.txt before the fit row.
# The FIT message profile: tables and the MESG_INDEX enumeration generated from the CSV files
# of data/ by a host tool of ours (docs/fit-profile.md). fit_profile_outputs: the generated
# sources.
add_executable(fit_profile_gen ${CMAKE_CURRENT_LIST_DIR}/gen/fit_ProfileGen.cpp)
set(fit_profile_data messages fields subfields refvalues components)
list(TRANSFORM fit_profile_data PREPEND ${CMAKE_CURRENT_LIST_DIR}/data/)
list(TRANSFORM fit_profile_data APPEND .csv)
set(fit_profile_outputs ${KELVANE_GENERATED_DIR}/fit-decoder/fit_ProfileMesgIndex.h
  ${KELVANE_GENERATED_DIR}/fit-decoder/fit_ProfileTables.h
  ${KELVANE_GENERATED_DIR}/fit-decoder/fit_ProfileTables.cpp
  ${KELVANE_GENERATED_DIR}/fit-decoder/fit_Mesgs.h
  ${KELVANE_GENERATED_DIR}/fit-decoder/fit_MesgListeners.h)
add_custom_command(OUTPUT ${fit_profile_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELVANE_GENERATED_DIR}/fit-decoder
  COMMAND fit_profile_gen ${CMAKE_CURRENT_LIST_DIR}/data ${KELVANE_GENERATED_DIR}/fit-decoder
  DEPENDS fit_profile_gen ${fit_profile_data}
  COMMENT "Generating the FIT message profile"
  VERBATIM)
# Damaged copies of the data stop the generator with the row named.
foreach(damage duplicate_field_number unknown_component_target)
  add_test(NAME fit_profile_gen_${damage}
    COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:fit_profile_gen>
      -DDATA=${CMAKE_CURRENT_LIST_DIR}/data -DDAMAGE=${damage}
      -DCMAKE_MODULE_PATH=${CMAKE_SOURCE_DIR}/cmake
      -P ${CMAKE_CURRENT_LIST_DIR}/gen/fit_ProfileDamaged.cmake)
  set_tests_properties(fit_profile_gen_${damage} PROPERTIES LABELS fit-decoder
    TIMEOUT ${KELVANE_TEST_TIME_LIMIT})
endforeach()
