#pragma once
// gzip files, and gzip forms of byte buffers and strings, compressed and expanded in memory.
#include "GLO/glo_Optional.h"
#include "ZIP/zip_Utilities.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zip
{
// Writes the gzip form of the file source to the file target. Throws zip::Exception_t.
void CompressFile(const std::string& source, const std::string& target);
// Writes the content of a gzip file: path to target when given; else a path ending in ".gz"
// to the path without it, any other path's ".gz" file to the path. Data that is not gzip is
// copied as it is. Throws zip::Exception_t (empty reason) for damaged data and when the
// content passes the size cap; a partly written output stays.
void UncompressFile(const std::string& path, const glo::Optional_t<std::string>& target,
                    std::uint64_t sizeCap = gcDefaultSizeCap);

// One gzip member, as CompressFile writes it. Throws zip::Exception_t (empty reason) when zlib
// fails.
void CompressedBuffer(const std::vector<unsigned char>& data, std::vector<unsigned char>& result);
void CompressedString(const std::string& text, std::vector<unsigned char>& result);
// Expands gzip data in memory, with zlib as the gz file functions read it: members one after
// the other, bytes after the last member that begin no member ignored. Bytes that are not gzip
// data come back as they are. Throws zip::Exception_t (empty reason) for damaged or truncated
// data and when the content passes the size cap; the result is then unspecified. Holds the
// cap and one block of 128 KiB at most besides zlib's own state, and for data whose trailer
// tells its content's size only the content and a byte: the data is expanded
// once, into a result of the size its last member's trailer gives, when that size is within
// the cap and what the data can expand to; else, or when the content proves to have another
// size, the content is counted through the block (data past the cap is refused before more
// than the cap is held) and expanded again into a result of its size.
void UncompressString(const std::vector<unsigned char>& data, std::string& result,
                      std::uint64_t sizeCap = gcDefaultSizeCap);
} // namespace zip
