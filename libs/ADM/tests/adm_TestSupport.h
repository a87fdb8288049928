#pragma once
// What the ADM tests share: files written into memory by the real writer, read back by the
// real reader, fixtures built byte by byte, and damage that keeps the byte sum right.

#include "ADM/adm_FileReader.h"
#include "ADM/adm_FileWriter.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_Progress.h"
#include "adm_AdmBuilder.h"
#include "adm_MemoryFile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace adm::test
{
using Write_t = void (FileWriter_t::*)(fil::FileIntf_t&, thr::Progress_t&);

// An empty database as a memory card's.
inline odb::Database_t CardDatabase()
{
    return odb::Database_t(odb::Name_t(L"Card"), 32);
}

inline std::vector<unsigned char> Written(const odb::Database_t& database, Write_t write)
{
    MemoryFile_t file;
    thr::Progress_t progress;
    FileWriter_t writer(database);
    (writer.*write)(file, progress);
    return file.Bytes();
}

inline void ReadInto(odb::Database_t& database, std::vector<unsigned char> bytes)
{
    MemoryFile_t file(std::move(bytes));
    thr::Progress_t progress;
    FileReader_t(database).Read(file, progress);
}

inline void PutU32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i, value >>= 8)
        bytes[offset + i] = static_cast<unsigned char>(value & 0xFF);
}

// The footer's byte sum made right again after a change before the footer.
inline void Resum(std::vector<unsigned char>& bytes)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 10 < bytes.size(); ++i)
        sum += bytes[i];
    PutU32(bytes, bytes.size() - 4, sum);
}

using Fields_t = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

// A waypoint file: header, list header, the table of fields and the records, then the footer.
inline std::vector<unsigned char> WaypointFile(const Fields_t& fields, const AdmBuilder& records,
                                               std::uint32_t count, std::uint8_t kind = 0,
                                               std::uint32_t version = 100)
{
    const auto n = static_cast<std::uint32_t>(fields.size());
    const auto listSize = static_cast<std::uint32_t>(22 + 4 * n + records.Size());
    AdmBuilder file;
    file.U16(0).U32(15 + listSize).U8(kind).U32(15).U32(version);
    file.U16(2).U32(listSize).U32(37).U32(n).U32(37 + 4 * n).U32(count);
    for (const auto& [id, size] : fields)
        file.Field(id, size);
    file.Append(records);
    return file.WithFooter();
}
} // namespace adm::test
