#pragma once
// A document file read whole into memory, as the program's stores and packages read their
// files: through one descriptor, opened only on a regular file and never through a link
// (win::OpenRegularFile), whose size is checked against a bound before anything is read.

#include <cstdint>
#include <string>
#include <vector>

namespace doc
{
// A document file larger than this is taken for a broken one and not read.
inline constexpr std::uint64_t gcMaxDocumentFileBytes = std::uint64_t(1) << 30;

// The bytes of the file. Throws doc::FileNotRead_t naming it when it is missing, no regular
// file (a link among them), larger than the bound or unreadable.
std::vector<unsigned char> ReadDocumentFile(const std::wstring& path,
                                            std::uint64_t maxBytes = gcMaxDocumentFileBytes);
} // namespace doc
