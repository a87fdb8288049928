#pragma once
// The header of database files: document type "VtRc" at the current data version.

#include "DOC/doc_Info.h"

namespace odb
{
// Header 1.02, data 1.82, with the build record and name of DocInfo(); built on first use.
const doc::Info_t& DatabaseInfo();
} // namespace odb
