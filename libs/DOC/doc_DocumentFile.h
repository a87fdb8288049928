#pragma once
// A document file read whole into memory, as the program's stores and packages read their
// files: through one descriptor, opened only on a regular file and never through a link
// (win::OpenRegularFile), whose size is checked against a bound before anything is read.

#include "DOC/doc_Input.h"

#include <cstdint>
#include <functional>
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

// Reads the file whole as above, then its header, and hands the reader the document after the
// header in the file's folder; the reader checks the header (the stream has failed when the
// file was shorter than one). The reader's exceptions pass.
void ReadDocumentFile(const std::wstring& path, const std::function<void(Input_t&)>& read,
                      std::uint64_t maxBytes = gcMaxDocumentFileBytes);
} // namespace doc
