#include "TDB/tdb_Signature.h"

#include "TDB/tdb_Record.h"

namespace tdb
{
void Signature_t::Read(bin::istream& in)
{
    if (in.fail())
        return;
    mBytes.clear();
    bin::oldrecord_t record('\0');
    ReadRecord(in, record);
    if (record.Type() != 'T')
        ThrowBadProduct(__FILE__, __LINE__, L"Invalid signature record type");
    mBytes.assign(record.Buffer().begin(), record.Buffer().end());
}
} // namespace tdb
