#include "MPL/map/mpl_TrafficMessaging.h"

#include "FIL/fil_Exception.h"
#include "TST/tst_ScratchFolder.h"

#include "mapwriter/mdbw_Trf.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string TrafficTestFile(const mdbw::TrfSpec_t& spec)
{
    const mdbw::Bytes_t bytes = mdbw::TrfFile(spec);
    return std::string(bytes.begin(), bytes.end());
}

// A table opens from its own folder and reads its map table; closing and reopening work.
TEST(TrafficMessagingTest, OpensATableFromItsFolder)
{
    const tst::ScratchFolder_t folder;
    mdbw::TrfSpec_t spec;
    spec.map_table = mdbw::Bytes_t(3 * 4, 7);
    const std::wstring path = folder.Write("traffic/EUROPE.TRF", TrafficTestFile(spec));

    mpl::TrafficMessaging_t table(path);
    ASSERT_TRUE(table.IsOpen());
    EXPECT_EQ(3u, table.WorkArea().map_count);
    table.Close();
    EXPECT_FALSE(table.IsOpen());
    table.Open(path);
    EXPECT_TRUE(table.IsOpen());
    table.Open(path);
    EXPECT_TRUE(table.IsOpen());

    const mpl::TrafficMessaging_t unopened;
    EXPECT_FALSE(unopened.IsOpen());
}

// A table named outside ASCII opens and reads as its ASCII twin.
TEST(TrafficMessagingTest, NamesOutsideAsciiOpenAsTheirAsciiTwin)
{
    const tst::ScratchFolder_t folder;
    mdbw::TrfSpec_t spec;
    spec.map_table = mdbw::Bytes_t(3 * 4, 7);
    for (const char* name : {"traffic/EUROPE.TRF", "traffic/Europe_\u00e9.trf",
                             "\u4ea4\u901a/\u6771\u4eac.TRF", "Topo \u00d6sterreich.TRF"})
    {
        SCOPED_TRACE(name);
        mpl::TrafficMessaging_t table(folder.Write(name, TrafficTestFile(spec)));
        ASSERT_TRUE(table.IsOpen());
        EXPECT_EQ(3u, table.WorkArea().map_count);
    }
}

// A missing file, a folder and a file that is no table all raise FileNotFound_t with the path
// and leave the table closed.
TEST(TrafficMessagingTest, WhatTheEngineCannotOpenIsNotFound)
{
    const tst::ScratchFolder_t folder;
    folder.Write("sub/x", "");
    const std::wstring bad = folder.Write("BAD.TRF", std::string(1, '\x01'));
    for (const std::wstring& path : {folder.W("MISSING.TRF"), folder.W("sub"), bad})
    {
        mpl::TrafficMessaging_t table;
        try
        {
            table.Open(path);
            ADD_FAILURE() << "opened";
        }
        catch (const fil::FileNotFound_t& e)
        {
            EXPECT_NE(std::wstring::npos, e.Reason().find(path));
        }
        EXPECT_FALSE(table.IsOpen());
    }
}
} // namespace
