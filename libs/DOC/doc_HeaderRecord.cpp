/*
 * Reads one record and checks its type against the one the caller constructed it with.
 */
#include "DOC/doc_HeaderRecord.h"

#include "DOC/doc_Exception.h"

namespace doc::detail
{
void ReadHeaderRecord(bin::istream& in, bin::record_t& record, const std::wstring& message)
{
    // Saved first, because extraction overwrites the type.
    const char expected = record.Type();
    in >> record;
    // A failed stream raises no exception here; the caller must check it.
    if (!in.fail() && record.Type() != expected)
        throw InvalidRecordTypeException_t(__FILE__, __LINE__, record.Type(), expected, message);
}
} // namespace doc::detail
