/*
 * Writes map-set records to memory streams and checks them against expected bytes and against what
 * the reader makes of them. A record is a type letter, a 16-bit length and a body; one helper
 * builds a set of four records and another splits it again. The encoding given to the writer
 * decides the bytes of the product name, and the reader restores the text when its hook supplies
 * the same encoding. Unknown code pages and the length limit are covered at the end.
 */
#include "MIC/mic_MapSetFile.h"

#include "BIN/bin_stringstream.h"
#include "GLO/glo_Exception.h"
#include "ODB/maps/odb_Volume.h"
#include "ODX/odx_VtlFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Bytes_t = std::vector<unsigned char>;

constexpr std::uint32_t gcSetProduct = 0x00050001;

Bytes_t SetBytes(const std::string& text)
{
    return Bytes_t(text.begin(), text.end());
}

// A record of the file as read back: its type and body.
struct SetRecord_t
{
    char type = 0;
    Bytes_t body;
};

// Splits the file into its records; a record cut short fails the test.
std::vector<SetRecord_t> SetRecords(const Bytes_t& bytes)
{
    std::vector<SetRecord_t> records;
    for (std::size_t at = 0; at < bytes.size();)
    {
        EXPECT_LE(at + 3, bytes.size());
        if (at + 3 > bytes.size())
            break;
        // The length is stored low byte first and leaves out the three header bytes: 20 00 means
        // 32, so the next record starts 35 bytes on.
        const std::size_t length = bytes[at + 1] | (bytes[at + 2] << 8);
        EXPECT_LE(at + 3 + length, bytes.size());
        records.push_back({static_cast<char>(bytes[at]),
                           Bytes_t(bytes.begin() + static_cast<long>(at) + 3,
                                   bytes.begin() + static_cast<long>(at + 3 + length))});
        at += 3 + length;
    }
    return records;
}

odb::Map_t SetMap(const std::wstring& productName)
{
    return odb::Map_t(7, L"Alpha", gcSetProduct, productName, L"West");
}

odb::Database_t SetDatabase()
{
    odb::Database_t database(odb::Name_t(L"Maps"), 32);
    database.vol_update(odb::Volume_t(L"MAPS"));
    return database;
}

// The records of a one-map set: 'L', 'P', 'V' and 'F'.
Bytes_t OneMapSet(const odb::Database_t& database, const std::wstring& productName,
                  win::StringEncoding_t encoding)
{
    // The order of these calls fixes the indexes used by the tests: record 0 is the map, record 3
    // the product name.
    bin::stringstream out;
    mic::WriteMapRecord(out, SetMap(productName), {0x11223344}, encoding);
    mic::WriteProductRecord(out, gcSetProduct, 0x0102, true);
    mic::WriteVolumeRecord(out, database);
    mic::WriteProductNameRecords(out, {{gcSetProduct, {encoding, productName}}});
    return out.Buffer();
}

TEST(MapSetFile, OneMapSetIsWrittenByteForByte)
{
    // The first body has 8 bytes of ids, 5 + 6 + 5 for the names with their NULs, 4 for the tile
    // id and 4 for the ending 0, together 32 or 0x20. The total is passed explicitly because a
    // string made from the pointer alone would end at the first NUL.
    const std::string expected("L\x20\x00"
                               "\x01\x00\x05\x00\x07\x00\x00\x00Topo\0Alpha\0West\0"
                               "\x44\x33\x22\x11\x00\x00\x00\x00"
                               "P\x0A\x00"
                               "\x01\x00\x05\x00\x02\x01\x01\x00\x00\x00"
                               "V\x06\x00"
                               "MAPS\0\0"
                               "F\x09\x00"
                               "\x01\x00\x05\x00Topo\0",
                               3 + 32 + 3 + 10 + 3 + 6 + 3 + 9);
    EXPECT_EQ(OneMapSet(SetDatabase(), L"Topo", mic::MapSetEncoding(1252)), SetBytes(expected));
}

win::StringEncoding_t SetLatin2(std::uint32_t)
{
    return mic::MapSetEncoding(1250);
}

TEST(MapSetFile, ProductTextsTakeTheProductsCodePageAndReadBack)
{
    const std::wstring name = L"\u0141\u00F3d\u017A";
    const Bytes_t bytes = OneMapSet(SetDatabase(), name, mic::MapSetEncoding(1250));
    const std::vector<SetRecord_t> records = SetRecords(bytes);
    ASSERT_EQ(records.size(), 4u);
    // The name follows 8 bytes of ids. The literal is split because d is a hex digit and would be
    // read as part of the escape before it.
    EXPECT_EQ(std::string(records[0].body.begin() + 8, records[0].body.begin() + 13),
              std::string("\xA3\xF3"
                          "d\x9F\0",
                          5));
    EXPECT_EQ(records[3].type, 'F');
    EXPECT_EQ(std::string(records[3].body.begin() + 4, records[3].body.end()),
              std::string("\xA3\xF3"
                          "d\x9F\0",
                          5));

    // The previous hook is put back right after reading and before the checks, so that a failed
    // ASSERT cannot leave this one in force.
    const odx::ProductEncodingHook_t previous = odx::SetProductEncodingHook(&SetLatin2);
    odb::Database_t read(odb::Name_t(L"Read"), 32);
    bin::stringstream in(bytes);
    odx::ReadVtlFile(in, read);
    odx::SetProductEncodingHook(previous);
    EXPECT_FALSE(in.bad());
    ASSERT_EQ(read.maps().size(), 1u);
    const odb::Map_t& map = *read.maps().begin();
    EXPECT_EQ(map.ProductId(), gcSetProduct);
    EXPECT_EQ(map.MapId(), 7u);
    EXPECT_EQ(map.ProductName(), name);
    EXPECT_EQ(map.Name(), L"Alpha");
    EXPECT_EQ(map.RegionName(), L"West");
    // The ending 0 of the record is not handed back as a tile id.
    EXPECT_EQ(map.ExtraNumbers(), std::vector<std::uint32_t>{0x11223344});
    EXPECT_EQ(read.vol().Label(), L"MAPS");
}

TEST(MapSetFile, UnknownCodePageFallsBackToTheSystemEncoding)
{
    EXPECT_EQ(mic::MapSetEncoding(-1), win::SystemEncoding());
    EXPECT_EQ(mic::MapSetEncoding(65000), win::SystemEncoding());
    // Without this check, a function that fell back for every code page would pass.
    EXPECT_NE(mic::MapSetEncoding(1250), mic::MapSetEncoding(1252));
}

TEST(MapSetFile, MapRecordAboveTheLengthLimitThrowsAndWritesNothing)
{
    // Body: ids (8), "P", "M", "RR" with their NULs (7), the ending 0 (4) and the tile ids.
    const odb::Map_t map(1, L"M", gcSetProduct, L"P", L"RR");
    // 19 fixed bytes and 16379 * 4 = 65516 make 65535, the most a 16-bit length can hold; one more
    // id would make 65539.
    bin::stringstream fits;
    mic::WriteMapRecord(fits, map, std::vector<std::uint32_t>(16379, 9), win::SystemEncoding());
    ASSERT_EQ(fits.Buffer().size(), 3u + 65535u);
    EXPECT_EQ(fits.Buffer()[1], 0xFF);
    EXPECT_EQ(fits.Buffer()[2], 0xFF);

    bin::stringstream over;
    EXPECT_THROW(
        mic::WriteMapRecord(over, map, std::vector<std::uint32_t>(16380, 9), win::SystemEncoding()),
        glo::OutOfRange_t);
    // The length is checked before the first byte goes out, so a refused record leaves no torn
    // header behind.
    EXPECT_TRUE(over.Buffer().empty());
}
} // namespace
