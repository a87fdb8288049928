#pragma once
// Reading GPX files of version 1.0, 1.0.1 and 1.1 as validated GPX 1.1 documents.

#include "GPXEX/gpxex_Document.h"

#include "GLO/glo_AutoPtr.h"

#include <string>

namespace gpxex
{
// The file brought up to GPX 1.1 ("GPX101toGPX10.xsl", then "GPX10toGPX11.xsl" for 1.0),
// validated against SupportedNamespaces() and bound: always a Document11_t. A file that fails
// only for characters XML forbids is read once more without them. Throws InvalidGpxFile_t
// for any file that cannot be read as GPX (see InvalidGpxFile_t for its message); a missing
// stylesheet or schema resource and running out of memory pass through as they are. No
// temporary file outlives the call.
glo::AutoPtr<DocumentIntf_t> ReadDocument(const std::wstring& path);
} // namespace gpxex
