#pragma once
// The item records behind a route or track header record.

#include "ADM/adm_Descriptor.h"
#include "ADM/adm_Fields.h"
#include "FIL/fil_FileIntf.h"
#include "GLO/glo_Exception.h"

#include <cstdint>
#include <vector>

namespace adm
{
// Reads count records of the table at offset, leaving out a record whose reading raises
// glo::OutOfRange_t; the position ends behind the last record. The records must lie within
// the file (adm::InvalidFileFormat_t) before any is reserved.
template <class Item>
void ReadItems(fil::FileIntf_t& file, std::uint32_t offset, std::uint32_t count,
               const DescriptorTable_t& table, std::vector<Item>& items)
{
    const std::uint32_t size = table.GetDataSize();
    RequireRecords(file, offset, count, size);
    SeekWithin(file, offset);
    items.reserve(count);
    for (std::uint64_t start = offset; count > 0; --count, start += size)
    {
        try
        {
            items.emplace_back(file, table);
        }
        catch (const glo::OutOfRange_t&)
        {
            file.AbsoluteSeek(start + size);
        }
    }
}

// The offset of the first item record behind a header record about to be written at the
// current position (glo::OutOfRange_t beyond 32 bits).
inline std::uint32_t ItemOffset(const fil::FileIntf_t& file, const DescriptorTable_t& headerTable)
{
    return CurrentOffset(file) + headerTable.GetDataSize();
}
} // namespace adm
