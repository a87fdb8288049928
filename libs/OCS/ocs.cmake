# Included from libs/CMakeLists.txt before the ocs row.
# The connected-services protocol: our eleven proto2 schemas (OCS/proto), compiled by protoc
# into <build>/generated/OCS at build time; nothing generated is committed. The generated
# files register themselves with protobuf's generated pool in static initialisers, as does
# proto/ocs_ProtocolStartup.cpp (the version check and the log handler). ocs_proto is an
# OBJECT library whose objects the ocs row hands to every program that links ocs, so that the
# linker drops none of them as an unreferenced archive member (docs/connected-services.md).
find_package(Protobuf 3.21 REQUIRED)
set(ocs_proto_files dataTypes transaction requestTypes responseTypes satelliteimagery auth
  adventure fileshare adventureAuthentication marinePOI flightstats)
list(TRANSFORM ocs_proto_files PREPEND ${CMAKE_CURRENT_LIST_DIR}/proto/)
list(TRANSFORM ocs_proto_files APPEND .proto)
file(MAKE_DIRECTORY ${KELVANE_GENERATED_DIR}/OCS)
add_library(ocs_proto OBJECT ${ocs_proto_files} ${CMAKE_CURRENT_LIST_DIR}/proto/ocs_ProtocolStartup.cpp)
protobuf_generate(TARGET ocs_proto APPEND_PATH PROTOC_OUT_DIR ${KELVANE_GENERATED_DIR}/OCS)
# The generated sources include each other by bare name; as system headers, the warnings of
# protoc's code do not count in ours.
target_include_directories(ocs_proto SYSTEM PUBLIC ${KELVANE_GENERATED_DIR}/OCS)
target_include_directories(ocs_proto PUBLIC ${KELVANE_LIBS_DIR})
target_link_libraries(ocs_proto PUBLIC protobuf::libprotobuf foundation)
# Each generated source keeps file-local tables of the same names (schemas, file_level_...):
# compiled one by one, never in batches.
set_target_properties(ocs_proto PROPERTIES UNITY_BUILD OFF)
# What the ocs row links: the usage of ocs_proto (its headers, protobuf, foundation) and, as
# link items of every program above, its objects.
add_library(ocs_proto_usage INTERFACE)
target_link_libraries(ocs_proto_usage INTERFACE ocs_proto $<TARGET_OBJECTS:ocs_proto>)
