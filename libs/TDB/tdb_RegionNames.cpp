/*
 * Reads one record of index and name entries into a map, checking the record's type before any
 * entry is taken.
 */
#include "TDB/tdb_RegionNames.h"

#include "TDB/tdb_Record.h"

namespace tdb
{
void RegionNames_t::Read(bin::istream& in)
{
    if (in.fail())
        return;
    mNames.clear();
    bin::oldrecord_t record('\0');
    ReadRecord(in, record);
    if (record.Type() != 'R')
        ThrowBadProduct(__FILE__, __LINE__, L"Invalid region name record type");
    std::uint8_t index = 0;
    std::wstring name;
    // The first extraction that fails ends the loop and stores nothing; with (1, A) and (1, B),
    // index 1 keeps A.
    while (!(record >> index >> name).fail())
        mNames.emplace(index, name);
}

void SubRegionNames_t::Read(bin::istream& in)
{
    if (in.fail())
        return;
    mNames.clear();
    bin::oldrecord_t record('\0');
    ReadRecord(in, record);
    if (record.Type() != 'S')
        ThrowBadProduct(__FILE__, __LINE__, L"Invalid subregion name record type");
    SubRegionKey_t key;
    std::wstring name;
    while (!(record >> key.mRegion >> key.mSubRegion >> name).fail())
        mNames.emplace(key, name);
}

} // namespace tdb
