#pragma once
// The map-set file "VANTRELL.VTL" of a map image: no header, records of a type letter, a
// 16-bit payload length and the payload. A "V" record names the map set, each "L" record is
// one map; every other type is skipped.
//
//   V: label (system code page, NUL-ended), auto-label flag (1 byte)
//   L: product id (u32), map id (u32), product name, map name, parent region name (the
//      product's code page, NUL-ended), then optionally map file ids (u32) ended by a 0

#include "BIN/bin_istream.h"
#include "DSK/dsk_Media.h"
#include "GLO/glo_SmartPtr.h"
#include "ODB/database/odb_Database.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <string>

namespace odx
{
// Reads the records into the database without recording undo steps. A damaged record, or
// no good "V" or "L" record at all, leaves the stream bad and removes every map from the
// database; a failed read after good records is the end. A payload cut short by the end of
// the file is read with zero bytes in place of the missing rest, and the stream is bad.
// odb::KeyExists_t for a map already in the database passes through.
void ReadVtlFile(bin::istream& in, odb::Database_t& database);
// False when the file cannot be opened or the stream is bad after reading.
bool ReadVtlFile(const std::wstring& path, odb::Database_t& database);

// The text encoding of the installed map product with the id; the system encoding when no
// product has it. The default answers the system encoding for every id.
using ProductEncodingHook_t = win::StringEncoding_t (*)(std::uint32_t productId);
// Null restores the default; returns the hook it replaces. Not while files are read. A read
// remembers the last product it looked up for itself, so reads on two threads do not meet.
ProductEncodingHook_t SetProductEncodingHook(ProductEncodingHook_t hook);

// Copies "VANTRELL.VTL" (that name exactly) out of the root of the image's first partition
// into the host file at the path; without it nothing is copied and the host file stays as it
// was. odx::BadStream_t for a damaged image, odx::FileNotFound_t for a missing file, and
// odx::CommunicationsError_t for another platform error.
void ReceiveVtlFile(glo::SmartPtr_t<dsk::Media_t>& medium, const std::wstring& path);
} // namespace odx
