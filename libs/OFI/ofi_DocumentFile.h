#pragma once
// Documents the library reads from files (its store files, the files a user imports): read
// through one descriptor, opened only when the path names a regular file and not a link, so
// that what is read is the file that was checked.

#include "DOC/doc_Input.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ofi
{
// A document file larger than this is taken for a broken one, not read into memory.
inline constexpr std::uint64_t gcMaxDocumentFileBytes = std::uint64_t(1) << 30;

// Reads the file whole, then its header, and hands the reader the document after the header
// in the file's folder; the reader checks the header (the stream has failed when the file was
// shorter than one). Throws win::FileError_t naming the path when the file cannot be opened
// (missing, unreadable, no regular file, a link) or read, or is larger than
// gcMaxDocumentFileBytes; the reader's exceptions pass.
void ReadDocumentFile(const std::wstring& path, const std::function<void(doc::Input_t&)>& read);
} // namespace ofi
