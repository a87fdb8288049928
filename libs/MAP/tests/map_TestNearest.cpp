/*
 * Writes one small map tile to a scratch folder and opens it afresh on request. The files are
 * written once per process, on the first call, while each open returns its own map set to the same
 * resolution and search box.
 */
#include "map_TestNearest.h"

#include "MPL/host/tests/mpl_TestMaps.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"

#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_Subdivision.h"

namespace map::test
{
namespace
{
class NearestTile_t
{
public:
    NearestTile_t()
    {
        mdbw::LabelArea_t area;
        // Add returns the label's offset, which the roads and points below store, so the labels
        // come first.
        const std::uint32_t main = area.Add(mdbw::EightBitLabel("MAIN ST"));
        const std::uint32_t oak = area.Add(mdbw::EightBitLabel("OAK AVE"));
        const std::uint32_t cafe = area.Add(mdbw::EightBitLabel("CAFE"));
        const std::uint32_t bank = area.Add(mdbw::EightBitLabel("BANK"));
        mdbw::NrstCell_t c;
        c.lon = c.lat = 0x1080;
        c.areas = {
            {0x4C, 1, {{0x1000, 0x1000}, {0x1000, 0x1100}, {0x1100, 0x1100}, {0x1100, 0x1000}}}};
        // Coordinates are longitude, then latitude. Both roads have a shape point at (0x1080,
        // 0x1080), which is their crossing.
        c.lines = {{6, main, {{0x1000, 0x1080}, {0x1080, 0x1080}, {0x1100, 0x1080}}},
                   {6, oak, {{0x1080, 0x1000}, {0x1080, 0x1080}, {0x1080, 0x1100}}}};
        c.points = {{0x2A, cafe, 0x1010, 0x1090}, {0x2A, bank, 0x1030, 0x1090}};
        mdbw::TileValues_t values = mdbw::NrstTileValues({c});
        values.net = true;
        mdbw::Tile_t tile = mdbw::MakeTile(values);
        mdbw::PutLabelArea(tile.Get("LBL"), area, 9);
        mplt::WriteFiles(mFolder, tile.SeparateFiles("12345678"));
    }

    mpl::Map_t Open() const
    {
        mpl::Map_t map(1, mplt::Database(mFolder), L"12345678", L"");
        (void)MDB_set_rsltn(&map.WorkArea(), 24, 0);
        // The tile is written in 24-bit units and searched in 32-bit ones, hence the factor 256:
        // 0x1080 becomes 0x108000.
        scposn_type centre{0x1080 * 256, 0x1080 * 256};
        MDB_set_srch_bbox(&map.WorkArea(), &centre, 0x400 * 256, 0);
        return map;
    }

private:
    tst::ScratchFolder_t mFolder;
};
} // namespace

mpl::Map_t OpenNearestTile()
{
    // The static keeps the folder alive until the process ends, so maps opened earlier still have
    // their files.
    static const NearestTile_t tile;
    return tile.Open();
}
} // namespace map::test
