# Included from libs/CMakeLists.txt before the upd row.
# The public key the update packages are signed with is a build setting, written into a
# generated header; without one nothing is ever installed.
set(KELVANE_UPDATE_PUBLIC_KEY "" CACHE STRING
  "PEM public key (Ed25519) of the update packages; empty: updates are never installed")
file(CONFIGURE OUTPUT ${KELVANE_GENERATED_DIR}/UPD/upd_UpdatePublicKey.h CONTENT
  "#pragma once\n// Generated from the cache variable KELVANE_UPDATE_PUBLIC_KEY.\nnamespace upd\n{\ninline constexpr char gcUpdatePublicKey[] = R\"pem(\${KELVANE_UPDATE_PUBLIC_KEY})pem\";\n}\n")
