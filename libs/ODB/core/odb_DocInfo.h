#pragma once
// The header values of the database's documents ("VtRc" files) and the file versions shown
// to users. The header descriptions are built once, on first use, from the application's
// metadata (win::AppMetaData), which must be available by then.

#include "DOC/doc_Info.h"

#include <cstdint>
#include <string>

namespace win
{
class AppMetaData_t;
}

namespace odb
{
inline constexpr std::uint32_t gcDocumentType = doc::DocumentType("VtRc");

// Header 1.02, data 1.09: the base description.
const doc::Info_t& DocInfo();
// Header 1.02, data 1.08: the previous file format.
const doc::Info_t& PreviousInfo();
// Header 1.00, data 1.05: the older map-set (VTL) documents.
const doc::Info_t& VtlInfo();

// A "VtRc" header of the given versions whose build record and application name come from
// the metadata: the application version is major × 100 + minor, in 16 bits.
doc::Info_t DocInfoOf(const win::AppMetaData_t& app, std::uint16_t dataVersion,
                      std::uint16_t headerVersion);

// True when the file's first four bytes are the document type of DocInfo(); a file that
// cannot be opened or holds fewer bytes gives false.
bool IsVtlOrOdbFile(const std::wstring& path);

// The file version users see: data 1.07 is "1", 1.08 "2", 1.09 "3". Another document type
// or data version halts (glo::Assert).
std::wstring ExternalOdbVersion(const doc::Info_t& info);

// The localized warning about saving in the previous file format, built once.
const std::wstring& PreviousVersionMessage();
// The localized message about a file of a later version, naming the version of DocInfo().
std::wstring FutureVersionMessage();
} // namespace odb
