#pragma once
// The records inside the document header.

#include "BIN/bin_record.h"

#include <string>

namespace doc::detail
{
// Reads a record into `record`, constructed with the expected type. Throws
// InvalidRecordTypeException_t, with the message, when the record read has another type.
void ReadHeaderRecord(bin::istream& in, bin::record_t& record, const std::wstring& message);
} // namespace doc::detail
