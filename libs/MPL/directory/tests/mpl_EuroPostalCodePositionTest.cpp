// A European postal code resolved to its place in its own map.
#include "MPL/directory/mpl_MapDirectory.h"

#include "MPL/directory/tests/mpl_TestFamily.h"
#include "MPL/factory/mpl_MdrMapCache.h"

#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_MdrSpell.h"
#include "mapwriter/mdbw_Postcode.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::uint16_t gcEuroPositionFamily = 0xE7;

// A map whose postcode finder section holds one record: postcode "P1", its first entry "AB"
// at 0x1000, -0x2000 (24-bit units).
mdbw::Tile_t EuroPositionTile(std::uint32_t mapId)
{
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t s = 0; s < 16; ++s)
        spec.codes.push_back({s, 5});
    spec.codes.push_back({300, 5});
    spec.width = 16;
    const mdbw::HuffmanCode_t code(spec);
    mdbw::LabelArea_t area;
    const std::uint32_t label = area.Add(mdbw::EightBitLabel("P1"));
    const mdbw::Bytes_t table = {static_cast<std::uint8_t>(label),
                                 static_cast<std::uint8_t>(label >> 8),
                                 static_cast<std::uint8_t>(label >> 16)};
    mdbw::PostcodeRecord_t record;
    record.flag = true;
    record.index = 0;
    record.index_width = 1;
    record.chars = 2;
    record.lon = 0x1000;
    record.lat = -0x2000;
    mdbw::PostcodeEntry_t entry;
    entry.chars = "AB";
    record.entries = {entry};
    const mdbw::Bytes_t section = mdbw::PostcodeRecord(code, record, 2 << 3);
    mdbw::TileValues_t values;
    values.map_id = mapId;
    values.huffman_records = code.Record();
    return mdbt::LabelTile(
        area, 9, 1252,
        [&](mdbw::Tile_t& t)
        {
            mdbw::PutLblTable(t.Get("LBL"), 114, table, 3);
            mdbw::PutPostcodeFinder(t.Get("LBL"), section, 2 << 3);
        },
        values);
}

// The finder names its map, place and text; the index has no states, so no container is named.
TEST(EuroPostalCodePositionTest, AFinderWithoutContainerStillResolves)
{
    const tst::ScratchFolder_t folder;
    // The writer numbers its maps by their record: map id 1.
    const std::uint32_t mapId = 1;
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 1;
    spec.finders = {"P1AB"};
    mdbw::Bytes_t mdr = mdbw::MdrSpellIndex(spec);
    mpl::MapDirectory_t directory;
    mplt::InstallTestFamily(folder, gcEuroPositionFamily, {{1, EuroPositionTile(mapId)}}, {mapId},
                            mdr, directory);
    ASSERT_TRUE(directory.IsOpen());

    mpl::EuroPostalCodePosition_t position;
    position.containerName = L"stale";
    ASSERT_TRUE(directory.FindEuroPostalCodePosition(1, position));
    EXPECT_EQ(L"P1AB", position.postalCode);
    EXPECT_EQ(L"", position.containerName);
    EXPECT_EQ(std::uint32_t(gcEuroPositionFamily) << 16 | 1, position.productId);
    EXPECT_TRUE(position.map.IsOpen());
    EXPECT_EQ(0x1000 << 8, static_cast<std::int32_t>(position.position.Lon().Value()));
    EXPECT_EQ(-0x2000 * 256, static_cast<std::int32_t>(position.position.Lat().Value()));

    mpl::EuroPostalCodePosition_t untouched;
    untouched.postalCode = L"kept";
    EXPECT_FALSE(directory.FindEuroPostalCodePosition(9, untouched));
    EXPECT_EQ(L"kept", untouched.postalCode);
    EXPECT_FALSE(untouched.map.IsOpen());
    mpl::MdrMapCacheShutdown();
}
} // namespace
