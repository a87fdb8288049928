#include "ODX/odx_VtlFile.h"

#include "BIN/bin_stringstream.h"
#include "JNL/jnl_Journal.h"
#include "ODB/core/odb_Key.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
std::string VtlU32(std::uint32_t value)
{
    return tst::LeBytes_t().U32(value).Str();
}

std::string Text(const std::string& text)
{
    return text + '\0';
}

std::string VtlRecord(char type, const std::string& payload)
{
    return tst::LeBytes_t()
        .Text(std::string(1, type))
        .U16(static_cast<std::uint16_t>(payload.size()))
        .Text(payload)
        .Str();
}

std::string MapPayload(std::uint32_t mapId, const std::string& tail = std::string())
{
    return VtlU32(0x00050001) + VtlU32(mapId) + Text("Alps") +
           Text("Tile " + std::to_string(mapId)) + Text("Europe") + tail;
}

std::string Volume(const std::string& label, char flag)
{
    return VtlRecord('V', Text(label) + flag);
}

struct Read_t
{
    odb::Database_t database{odb::Name_t(L"Maps"), 32};
    bool bad = false;

    explicit Read_t(const std::string& bytes)
    {
        bin::stringstream in(std::vector<unsigned char>(bytes.begin(), bytes.end()));
        odx::ReadVtlFile(in, database);
        bad = in.bad();
    }

    std::vector<std::uint32_t> MapIds() const
    {
        std::vector<std::uint32_t> ids;
        for (const odb::Map_t& map : database.maps())
            ids.push_back(map.MapId());
        return ids;
    }
};

TEST(VtlFile, ReadsVolumeAndMapsSkippingOtherRecords)
{
    const Read_t read(VtlRecord('P', VtlU32(0x00050001) + std::string("\x01\x00", 2) + VtlU32(1)) +
                      VtlRecord('F', VtlU32(5) + Text("Alps family")) + Volume("My maps", 1) +
                      VtlRecord('L', MapPayload(7, VtlU32(7) + VtlU32(9) + VtlU32(0))) +
                      VtlRecord('L', MapPayload(8)) + VtlRecord('X', std::string()));
    EXPECT_FALSE(read.bad);
    ASSERT_EQ(std::vector<std::uint32_t>({7, 8}), read.MapIds());
    const odb::Map_t& first = *read.database.maps().begin();
    EXPECT_EQ(0x00050001U, first.ProductId());
    EXPECT_EQ(L"Alps", first.ProductName());
    EXPECT_EQ(L"Tile 7", first.Name());
    EXPECT_EQ(L"Europe", first.RegionName());
    EXPECT_EQ(std::vector<std::uint32_t>({7, 9}), first.ExtraNumbers());
    EXPECT_TRUE(std::next(read.database.maps().begin())->ExtraNumbers().empty());
    EXPECT_TRUE(read.database.vol().AutomaticLabel());
}

TEST(VtlFile, SecondVolumeReplacesTheFirst)
{
    const Read_t read(Volume("First", 0) + Volume(std::string(60, 'x'), 0));
    EXPECT_FALSE(read.bad);
    EXPECT_EQ(std::wstring(50, L'x'), read.database.vol().Label());
    EXPECT_FALSE(read.database.vol().AutomaticLabel());
}

// Damaged records: every map goes, the stream is bad, a volume read before stays.
TEST(VtlFile, DamagedRecordsRemoveAllMaps)
{
    const std::string good = Volume("Kept", 0) + VtlRecord('L', MapPayload(1));
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"only other records", VtlRecord('P', VtlU32(1))},
        {"list without its ending 0", good + VtlRecord('L', MapPayload(2, VtlU32(7) + VtlU32(9)))},
        {"list cut inside a value",
         good + VtlRecord('L', MapPayload(2, std::string("\x07\x00", 2)))},
        {"map without its texts", good + VtlRecord('L', VtlU32(1) + VtlU32(2))},
        {"map of no bytes", good + VtlRecord('L', "")},
        {"volume of no bytes", good + VtlRecord('V', "")},
        {"volume without its flag", good + VtlRecord('V', Text("Label"))},
        {"label without its zero", good + VtlRecord('V', "Label")},
    };
    for (const auto& c : cases)
    {
        const Read_t read(c.bytes);
        EXPECT_TRUE(read.bad) << c.name;
        EXPECT_TRUE(read.database.maps().empty()) << c.name;
    }
    const Read_t read(cases[2].bytes);
    EXPECT_EQ(L"Kept", read.database.vol().Label());
}

TEST(VtlFile, EndOfDataAfterGoodRecordsKeepsTheMaps)
{
    const std::string good = VtlRecord('L', MapPayload(1));
    const std::string cut = VtlRecord('L', MapPayload(2));
    const struct
    {
        const char* name;
        std::string bytes;
        bool bad;
        std::vector<std::uint32_t> maps;
    } cases[] = {
        {"half a header", good + "L\x05", false, {1}},
        {"header without its payload", good + std::string("L\x05\x00", 3), true, {1}},
        // The missing rest of the payload reads as zeros: the map name ends early.
        {"payload cut short", good + cut.substr(0, 3 + 8 + 5 + 3), true, {1, 2}},
    };
    for (const auto& c : cases)
    {
        const Read_t read(c.bytes);
        EXPECT_EQ(c.bad, read.bad) << c.name;
        EXPECT_EQ(c.maps, read.MapIds()) << c.name;
    }
    const Read_t read(cases[2].bytes);
    EXPECT_EQ(L"Til", std::next(read.database.maps().begin())->Name());
    EXPECT_EQ(L"", std::next(read.database.maps().begin())->RegionName());
}

TEST(VtlFile, DuplicateMapPassesKeyExistsAndRestoresTheJournal)
{
    odb::Database_t database(odb::Name_t(L"Maps"), 32);
    jnl::Journal_t journal;
    database.record_to(&journal);
    const std::string bytes = VtlRecord('L', MapPayload(1)) + VtlRecord('L', MapPayload(2));
    bin::stringstream once(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    odx::ReadVtlFile(once, database);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(&journal, database.recording_journal());

    bin::stringstream again(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    EXPECT_THROW(odx::ReadVtlFile(again, database), odb::KeyExists_t);
    EXPECT_EQ(&journal, database.recording_journal());
}

int gLookUps = 0;

win::StringEncoding_t Latin1(std::uint32_t)
{
    ++gLookUps;
    return win::gcEncodingWindowsLatin1;
}

TEST(VtlFile, ProductEncodingIsLookedUpOncePerProduct)
{
    gLookUps = 0;
    const odx::ProductEncodingHook_t before = odx::SetProductEncodingHook(&Latin1);
    const std::string product = VtlU32(0x00050001);
    const std::string tail = Text("Caf\xE9") + Text("Tile") + Text("");
    const Read_t read(Volume("Caf\xC3\xA9", 0) + VtlRecord('L', product + VtlU32(1) + tail) +
                      VtlRecord('L', product + VtlU32(2) + tail) +
                      VtlRecord('L', VtlU32(0x00060001) + VtlU32(3) + tail));
    odx::SetProductEncodingHook(before);
    EXPECT_FALSE(read.bad);
    EXPECT_EQ(2, gLookUps);
    ASSERT_EQ(3U, read.database.maps().size());
    EXPECT_EQ(L"Caf\u00e9", read.database.maps().begin()->ProductName());
    EXPECT_EQ(L"Caf\u00e9", read.database.vol().Label());
}

TEST(VtlFile, ReadByPathAnswersWhetherTheFileWasReadWhole)
{
    const tst::ScratchFolder_t folder;
    const std::string good = VtlRecord('L', MapPayload(1));
    const struct
    {
        const char* name;
        std::string bytes;
        bool result;
    } cases[] = {
        {"good", good, true},
        {"empty", "", false},
        {"damaged after good records", good + VtlRecord('L', ""), false},
        {"payload missing at the end", good + std::string("L\x05\x00", 3), false},
    };
    for (const auto& c : cases)
    {
        odb::Database_t database(odb::Name_t(L"Maps"), 32);
        EXPECT_EQ(c.result, odx::ReadVtlFile(folder.Write("VANTRELL.VTL", c.bytes), database))
            << c.name;
    }
    odb::Database_t database(odb::Name_t(L"Maps"), 32);
    EXPECT_FALSE(odx::ReadVtlFile(folder.W("missing.vtl"), database));
}
} // namespace
