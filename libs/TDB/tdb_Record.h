#pragma once
// The framing of product files: one type byte, a 16-bit little-endian body length and the
// body (bin::oldrecord_t). Every reader of a product file takes its records through here.

#include "BIN/bin_record.h"

#include "WIN/win_Encoding.h"

#include <string>

namespace tdb
{
// Reads the next record of the stream into `record`. Throws BadProductInstallation_t
// "Error reading record" (empty product name and folder) when the stream fails: no record
// left, or a body cut short by the end of the file.
void ReadRecord(bin::istream& in, bin::oldrecord_t& record);

// The bytes of a product file's text decoded with the file's encoding (as glo::wstring does);
// plain ASCII text in an encoding that keeps ASCII as it is needs no converter.
std::wstring DecodeProductText(const std::string& bytes, const win::StringEncoding_t& encoding);

// Throws BadProductInstallation_t with the text, an empty product name and folder.
[[noreturn]] void ThrowBadProduct(const char* file, std::uint16_t line, const std::wstring& text);
} // namespace tdb
