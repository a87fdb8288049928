#pragma once
// The framing of product files: one type byte, a 16-bit little-endian body length and the
// body (bin::oldrecord_t). Every reader of a product file takes its records through here.

#include "BIN/bin_record.h"

#include <string>

namespace tdb
{
// Reads the next record of the stream into `record`. Throws BadProductInstallation_t
// "Error reading record" (empty product name and folder) when the stream fails: no record
// left, or a body cut short by the end of the file.
void ReadRecord(bin::istream& in, bin::oldrecord_t& record);

// Throws BadProductInstallation_t with the text, an empty product name and folder.
[[noreturn]] void ThrowBadProduct(const char* file, std::uint16_t line, const std::wstring& text);
} // namespace tdb
