#pragma once
// String tables: UTF-8 text files of key and text pairs, one per line, key and text
// separated by a tab (docs/string-tables.md gives the format).

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace win
{
using StringTable_t = std::unordered_map<std::wstring, std::wstring>;

// Larger files are not read.
inline constexpr std::uintmax_t gcMaxStringTableBytes = 16 * 1024 * 1024;

// The entries of the file. Never throws for the file's sake: a missing, unreadable or
// oversized file, or one that is not UTF-8, gives an empty table; a line without a tab is
// skipped. Of two entries with one key, the later holds.
StringTable_t ReadStringTable(const std::filesystem::path& path);

// The entries of a table's text (the file's contents after decoding).
StringTable_t ParseStringTable(const std::wstring& text);
} // namespace win
