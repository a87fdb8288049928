#include "UNT/MDB/search/mdb_SplfndCity.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_Csc.h"
#include "mapwriter/mdbw_Label.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace
{
constexpr std::uint32_t gcCityTestNone = 0xFFFFFFFF;

// Countries USA (1), Canada (2), Mexico (3, no states); states Ohio, Texas (USA) and Ontario
// (Canada); cities by name and parent: 1 Akron (Ohio), 2 Main (Ohio), 3 Main (Texas), 4 Main
// (Canada), 5 Main (Mexico), 6 Mainz (USA), 7 Mars (Texas), 8 Zed (Ontario).
class SplfndCity : public ::testing::Test
{
protected:
    void Make(bool cities = true, std::uint8_t mars_class = 0)
    {
        mdbw::LabelArea_t area;
        std::map<std::string, std::uint32_t> l;
        for (const char* text : {"USA", "CANADA", "MEXICO", "OHIO", "TEXAS", "ONTARIO", "AKRON",
                                 "MAIN", "MAINZ", "MARS", "ZED"})
            l[text] = area.Add(mdbw::EightBitLabel(text));
        mdbw::CscTables_t t;
        t.countries = {{l["USA"]}, {l["CANADA"]}, {l["MEXICO"]}};
        t.regions = {{1, l["OHIO"]}, {1, l["TEXAS"]}, {2, l["ONTARIO"]}};
        const auto city = [&](const char* name, std::uint16_t parent)
        {
            mdbw::CscCity_t c;
            c.label = l[name];
            c.region_ref = parent;
            return c;
        };
        t.city_extension = true;
        if (cities)
            t.cities = {city("AKRON", 1),     city("MAIN", 1),      city("MAIN", 2),
                        city("MAIN", 0x4002), city("MAIN", 0x4003), city("MAINZ", 0x4001),
                        city("MARS", 2),      city("ZED", 3)};
        if (cities)
            t.cities[6].variant = mars_class;
        mTile = mdbt::LabelTile(
            area, 9, 1252, [&](mdbw::Tile_t& tile) { mdbw::PutCscTables(tile.Get("LBL"), t); });
        mOpened = std::make_unique<mdbt::OpenedTile_t>(mTile, false);
        ASSERT_EQ(mOpened->Open(), 0);
    }

    // Positions on text (typed = its bytes) with the flags and filters; the record or the status.
    int Nearest(const char* text, std::uint32_t flags, std::uint32_t country = gcCityTestNone,
                std::uint32_t state = gcCityTestNone, std::uint32_t* count = nullptr)
    {
        mSws = {};
        mSws.name = mName;
        mSws.name_size = sizeof mName;
        mSws.typed = static_cast<std::uint8_t>(std::strlen(text));
        mSws.match_flags = flags;
        const int status =
            MDB_splfnd_nrst_city(mOpened->Wa(), text, 0, country, state, &mSws, count);
        return status == 0 ? static_cast<int>(mSws.record) : -status;
    }

    mdbw::Tile_t mTile;
    std::unique_ptr<mdbt::OpenedTile_t> mOpened;
    char mName[151] = {};
    MDB_city_sws_type mSws{};
};

TEST_F(SplfndCity, PositionsByTheTypedText)
{
    Make();
    struct Case_t
    {
        const char* text;
        std::uint32_t flags;
        int result; // record, or minus the status
    };
    for (const Case_t& c : {
             // One character: the whole index, so an unknown letter still positions.
             Case_t{"X", 3, 8},
             // Two or more narrow to the names that begin as typed; none → 3.
             Case_t{"XA", 3, -3},
             Case_t{"MA", 3, 2},
             // After all cities named exactly Main (the trailing 0x01 marks the whole name).
             Case_t{"MAIN\x01", 1, 6},
             // Before the text, and the last city of the found name.
             Case_t{"MAR", 2, 6},
             Case_t{"MAIN", 3 | 0x4, 5},
             // Past the end: the last city, or with wrapping the first of the range.
             Case_t{"ZZZ", 0, 8},
             Case_t{"ZZZ", 0x8, 1},
         })
        EXPECT_EQ(Nearest(c.text, c.flags), c.result) << c.text << " " << c.flags;
    std::uint32_t count = 0;
    // At the text, Mainz included (it begins with the four typed elements).
    ASSERT_EQ(Nearest("MAIN", 3, gcCityTestNone, gcCityTestNone, &count), 2);
    EXPECT_EQ(count, 5u);
    EXPECT_STREQ(mName, "MAIN");
    EXPECT_EQ(mSws.index, 1u);
    ASSERT_EQ(Nearest("MAIN", 3 | 0x4, gcCityTestNone, gcCityTestNone, &count), 5);
    EXPECT_EQ(count, 4u);
}

TEST_F(SplfndCity, CountryAndStateFilters)
{
    Make();
    // Canada: only its own cities and those of Ontario; Mexico has no states, so only the city
    // directly under it; Texas a single state.
    EXPECT_EQ(Nearest("MAIN", 0, 2), 4);
    EXPECT_EQ(Nearest("MAIN", 0, 3), 5);
    EXPECT_EQ(Nearest("MAIN", 0, gcCityTestNone, 2), 3);
    EXPECT_EQ(mSws.country, 1u);
    // A city that fails the filter steps forward to the next acceptable one.
    EXPECT_EQ(Nearest("A", 0, 2), 4);
    ASSERT_EQ(MDB_splfnd_nxt_city(mOpened->Wa(), &mSws), 0);
    EXPECT_EQ(mSws.record, 8u);
    EXPECT_STREQ(mName, "ZED");
    EXPECT_EQ(MDB_splfnd_nxt_city(mOpened->Wa(), &mSws), 3);
    ASSERT_EQ(MDB_splfnd_prev_city(mOpened->Wa(), &mSws), 0);
    EXPECT_EQ(mSws.record, 4u);
    EXPECT_EQ(mdb_get_city_with_idx(mOpened->Wa(), &mSws, 2), 3);
    EXPECT_EQ(mdb_get_city_with_idx(mOpened->Wa(), &mSws, 8), 0);
}

// Cities of class 2 or more are never handed out.
TEST_F(SplfndCity, CitiesOfClassTwoArePassedOver)
{
    Make(true, 2);
    // Narrowed to the names beginning MAR, nothing is left; over the whole index the next city.
    EXPECT_EQ(Nearest("MAR", 3), -3);
    EXPECT_EQ(Nearest("MAR", 0), 8);
    EXPECT_STREQ(mName, "ZED");
    EXPECT_EQ(Nearest("MAIN\x01", 1), 6);
    ASSERT_EQ(MDB_splfnd_nxt_city(mOpened->Wa(), &mSws), 0);
    EXPECT_EQ(mSws.record, 8u);
}

TEST_F(SplfndCity, NothingToFindGives3)
{
    // Points only on a map whose city index does not mark point cities.
    Make();
    mSws.name = mName;
    mSws.name_size = sizeof mName;
    mSws.typed = 1;
    EXPECT_EQ(
        MDB_splfnd_nrst_city(mOpened->Wa(), "A", 1, gcCityTestNone, gcCityTestNone, &mSws, nullptr),
        3);
    Make(false);
    EXPECT_EQ(Nearest("A", 0), -3);
}
} // namespace

// The names a search has read serve the next search of the same map, in a buffer of the same
// size only, and never a map opened later in the same work area.
TEST_F(SplfndCity, NamesAlreadyReadServeOnlyTheMapOpenNow)
{
    Make();
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [name, record] :
             {std::pair{"AKRON", 1}, {"MAIN", 5}, {"MAINZ", 6}, {"MARS", 7}, {"ZED", 8}})
        {
            EXPECT_EQ(Nearest(name, 3 | 0x4), record) << name;
            EXPECT_STREQ(mName, name);
        }
    // A buffer too short for the whole name gets it cut, as a read into it cuts it.
    char small[4] = {};
    mSws = {};
    mSws.name = small;
    mSws.name_size = sizeof small;
    mSws.typed = 3;
    mSws.match_flags = 3;
    ASSERT_EQ(MDB_splfnd_nrst_city(mOpened->Wa(), "MAR", 0, gcCityTestNone, gcCityTestNone, &mSws,
                                   nullptr),
              0);
    EXPECT_STREQ(small, "MAR");

    mdbw::LabelArea_t area;
    mdbw::CscTables_t t;
    t.countries = {{area.Add(mdbw::EightBitLabel("LAND"))}};
    for (const char* name : {"BONN", "KIEL", "MARL", "MUNSTER", "ULM", "WORMS", "XANTEN", "ZELL"})
    {
        mdbw::CscCity_t c;
        c.label = area.Add(mdbw::EightBitLabel(name));
        c.region_ref = 0x4001;
        t.cities.push_back(c);
    }
    t.city_extension = true;
    mdbt::OpenedTile_t other(mdbt::LabelTile(area, 9, 1252,
                                             [&](mdbw::Tile_t& tile)
                                             { mdbw::PutCscTables(tile.Get("LBL"), t); }),
                             false);
    MDB_close(mOpened->Wa());
    ASSERT_EQ(MDB_open(mOpened->Wa(), "12345678", nullptr, other.Host().Handle()), 0);
    int record = 0;
    for (const char* name : {"BONN", "KIEL", "MARL", "MUNSTER", "ULM", "WORMS", "XANTEN", "ZELL"})
    {
        EXPECT_EQ(Nearest(name, 3), ++record) << name;
        EXPECT_STREQ(mName, name);
    }
    MDB_close(mOpened->Wa());
}
