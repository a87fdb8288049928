#pragma once
// The header of database files: document type "VtRc" at the current data version.

#include "DOC/doc_Info.h"

namespace odb
{
// The header version of database files written by this build.
inline constexpr std::uint16_t gcDatabaseHeaderVersion = 102;

doc::Info_t DatabaseInfo();
} // namespace odb
