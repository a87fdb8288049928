/*
 * Builds small sort files in memory with the map writer, opens them through the engine and checks
 * which table is picked, what code page is reported and which status a bad file gives.
 * SrtTestVersionsFile supplies the good file, SrtTestPut32 damages copies of it, and SrtTestOpen_t
 * holds the bytes, the file handle and the work area together for one open. The last test goes
 * through a whole map, whose LBL header names the sort id and version, and counts open files to
 * see that nothing stays open.
 */
#include "UNT/MDB/core/mdb_Srt.h"

#include "mdb_OpenedTile.h"

#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Bytes_t = std::vector<std::uint8_t>;

// The first weights, 10 for 'a' and 11 for 'b', differ so that a test can recognise the entry it
// reads back and see "a" sort before "b".
mdbw::SrtTable_t SrtTestTable(std::uint16_t id, std::uint16_t version, std::uint16_t code_page)
{
    mdbw::SrtTable_t t;
    t.sort_id = id;
    t.sort_version = version;
    t.code_page = code_page;
    t.chars['a'] = {{{10, 1, 1, 0, 0}}};
    t.chars['b'] = {{{11, 1, 1, 0, 0}}};
    return t;
}

// Versions 3 and 5 of sort id 7 in the first directory, version 6 in the second.
Bytes_t SrtTestVersionsFile()
{
    return mdbw::SrtFile({SrtTestTable(7, 3, 0), SrtTestTable(7, 5, 1250)},
                         {SrtTestTable(7, 6, 0)});
}

// Stores the value low byte first, so 0x100000 becomes 00 00 10 00. at() throws for a position
// outside the bytes, so a wrong offset in a test cannot write past them.
void SrtTestPut32(Bytes_t& bytes, std::uint32_t at, std::uint32_t value)
{
    for (unsigned i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<std::uint8_t>(value >> 8 * i);
}

// A sort work area over an in-memory file, closed at the end.
struct SrtTestOpen_t
{
    explicit SrtTestOpen_t(const Bytes_t& bytes) : file(bytes), srt{}
    {
        srt.srt_file =
            mdbw::OpenMemoryFile(file.data(), static_cast<std::uint32_t>(file.size()), 64);
    }
    // Runs before the members are destroyed, so the handle is closed while the bytes it was opened
    // over still exist.
    ~SrtTestOpen_t() { mdb_fclose(&srt.srt_file); }
    Bytes_t file;
    MDB_srt_wa_tag_type srt;
};
} // namespace

TEST(SrtFile, VersionChoiceAndCodePages)
{
    const Bytes_t file = SrtTestVersionsFile();
    struct Case_t
    {
        std::uint16_t id, version;
        int status;
        std::uint16_t found_version, code_page;
    };
    // The wanted version acts as a minimum: 4 is not stored and gives 5, while 7 is above every
    // stored version and gives status 3, as does the unknown id 8.
    const Case_t cases[] = {
        {7, 0, 0, 3, 1252}, // first match; code page 0 read as 1252 from the first directory
        {7, 3, 0, 3, 1252}, {7, 4, 0, 5, 1250},
        {7, 6, 0, 6, 0}, // from the second directory: code page as stored
        {7, 7, 3, 0, 0},    {8, 1, 3, 0, 0},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << "/" << c.version);
        SrtTestOpen_t open(file);
        ASSERT_EQ(c.status, MDB_open_srt_work_area(&open.srt, c.id, c.version));
        if (c.status != 0)
            continue;
        EXPECT_EQ(c.code_page, open.srt.code_page);
        mdb_srt_ndx_tbl_entry_type entry{};
        // 'a' is passed as its code less one. The weight found through the entry's offset is the
        // 10 from SrtTestTable.
        ASSERT_EQ(0, mdb_chr_get_ndx_info(&open.srt, &entry, 'a' - 1));
        EXPECT_EQ(10, mdb_chr_get_lvl_weight(&open.srt, 0,
                                             static_cast<std::uint32_t>(entry.weights_offset)));
        // The arguments are directory and index within it: version 3 is (0, 0), version 5 is (0,
        // 1) and version 6 is (1, 0).
        EXPECT_EQ(mdbw::SrtTableHeaderOffset(file, c.found_version == 6 ? 1 : 0,
                                             c.found_version == 5 ? 1 : 0),
                  open.srt.table_offset);
        EXPECT_EQ(open.srt.table_offset + 92, open.srt.char_table);
    }

    // By index: code page as stored; an index beyond its directory is absent.
    SrtTestOpen_t open(file);
    ASSERT_EQ(0, mdb_open_srt_wa_by_ndx(&open.srt, 0, 0));
    EXPECT_EQ(0, open.srt.code_page);
    EXPECT_EQ(7u, open.srt.dir_value_1);
    EXPECT_EQ(3u, open.srt.dir_value_2);
    // Here the index comes first, then the directory. Index 2 is past the two tables of directory
    // 0 and index 1 past the single table of directory 1, so both give 3; a directory 2 does not
    // exist and gives 1.
    EXPECT_EQ(3, mdb_open_srt_wa_by_ndx(&open.srt, 2, 0));
    EXPECT_EQ(3, mdb_open_srt_wa_by_ndx(&open.srt, 1, 1));
    EXPECT_EQ(1, mdb_open_srt_wa_by_ndx(&open.srt, 0, 2));

    mdb_srt_info_type info[4];
    // Starts at a wrong number so that the check below shows that the call set it.
    std::uint32_t count = 9;
    ASSERT_EQ(0, mdb_get_srt_file_info(open.srt.srt_file, info, 4, &count));
    ASSERT_EQ(3u, count);
    EXPECT_EQ(5, info[1].sort_version);
    EXPECT_EQ(6, info[2].sort_version);
    EXPECT_EQ(0, info[3].sort_id);
    // With room for two entries the call still succeeds and reports the two it could give, not the
    // three in the file.
    ASSERT_EQ(0, mdb_get_srt_file_info(open.srt.srt_file, info, 2, &count));
    EXPECT_EQ(2u, count);
}

TEST(SrtFile, BadFilesFailWithOne)
{
    const Bytes_t good = SrtTestVersionsFile();
    // The header of the first table is the one to damage, because the open below asks for version
    // 0, which takes the first match.
    const std::uint32_t table = mdbw::SrtTableHeaderOffset(good, 0, 0);
    const std::vector<std::pair<const char*, std::function<void(Bytes_t&)>>> cases = {
        {"signature", [](Bytes_t& b) { b[2] = 'X'; }},
        {"version", [](Bytes_t& b) { b[12] = 2; }},
        {"cut in the header", [](Bytes_t& b) { b.resize(20); }},
        {"table header beyond the file", [](Bytes_t& b) { SrtTestPut32(b, 37 + 8, 0x100000); }},
        {"table header at the 2 GiB limit",
         [](Bytes_t& b) { SrtTestPut32(b, 37 + 8, 0x7FFFFFFF); }},
        {"directory beyond 2 GiB", [](Bytes_t& b) { SrtTestPut32(b, 23, 0xFFFFFFF0); }},
        {"character table beyond 2 GiB",
         [table](Bytes_t& b) { SrtTestPut32(b, table + 12, 0xFFFFFF00); }},
        {"contraction table of 16 MiB",
         [table](Bytes_t& b) { SrtTestPut32(b, table + 48, 0x1000000); }},
        {"contraction table past the end of the file",
         [table](Bytes_t& b) { SrtTestPut32(b, table + 48, 0xFFFFFF); }},
        {"six levels", [table](Bytes_t& b) { b[table + 8] = 5; }},
        {"mode 4", [table](Bytes_t& b) { b[table + 9] = 4 << 2; }},
    };
    for (const auto& [name, mutate] : cases)
    {
        SCOPED_TRACE(name);
        // A fresh copy for each case keeps one mutation from hiding the effect of the next.
        Bytes_t bytes = good;
        mutate(bytes);
        SrtTestOpen_t open(bytes);
        EXPECT_EQ(1, MDB_open_srt_work_area(&open.srt, 7, 0));
    }
    MDB_srt_wa_tag_type closed{};
    EXPECT_EQ(1, MDB_open_srt_work_area(&closed, 7, 0));
    EXPECT_EQ(1, MDB_open_srt_work_area(nullptr, 7, 0));
    // The count must be set to 0 even when the call fails, so that a caller does not walk entries
    // that were not filled.
    std::uint32_t count = 5;
    EXPECT_EQ(1, mdb_get_srt_file_info(nullptr, nullptr, 0, &count));
    EXPECT_EQ(0u, count);
}

TEST(SrtFile, MapOpensItsSortTableBesideItAndFailsClosedWithoutIt)
{
    mdbw::TileValues_t values;
    mdbw::Tile_t tile = mdbw::MakeTile(values);
    for (mdbw::Subfile_t& s : tile.subfiles)
        if (s.Type() == "LBL")
        {
            // Without bit 15 this asks for id 7, version 4, the same request that gives version 5
            // and code page 1250 in the first test.
            s.Put16(172, 7);
            s.Put16(174, 0x8004); // bit 15 is not part of the version
        }
    {
        mdbt::OpenedTile_t opened(tile, false);
        opened.Host().Files()["SORT.SRT"] = SrtTestVersionsFile();
        ASSERT_EQ(0, opened.Open("SORT"));
        EXPECT_NE(nullptr, opened.Wa()->srt_wa.srt_file);
        EXPECT_EQ(1250, opened.Wa()->srt_wa.code_page);
        EXPECT_EQ(-1, mdb_chr_strncmp_lvls(&opened.Wa()->srt_wa, "a", "b", 0xFFFFFFFF, 255));
        EXPECT_EQ(0, MDB_close(opened.Wa()));
        EXPECT_EQ(0, mdbw::TileHost_t::OpenFiles());

        // A table that the file does not hold fails the open, with the sort file closed.
        opened.Host().Files()["OTHER.SRT"] = mdbw::SrtFile({SrtTestTable(9, 1, 0)});
        EXPECT_EQ(3, opened.Open("OTHER"));
        EXPECT_EQ(nullptr, opened.Wa()->srt_wa.srt_file);
        EXPECT_EQ(0u, opened.Wa()->id.map_id);
        EXPECT_EQ(0, mdbw::TileHost_t::OpenFiles());
    }
    mdbt::OpenedTile_t opened(tile, true);
    EXPECT_EQ(1, opened.Open("MISSING"));
    EXPECT_EQ(nullptr, opened.Wa()->tre.tre_file);
    EXPECT_EQ(nullptr, opened.Wa()->srt_wa.srt_file);
    EXPECT_EQ(0, mdbw::TileHost_t::OpenFiles());
}
