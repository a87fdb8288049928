#include "UNT/MDB/search/mdb_NetDistance.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_NetLines.h"

#include "mdb_NrstTestSupport.h"

namespace
{
using mdbt::NrstAt;

TEST(NetDistance, DistanceAlongTheChain)
{
    std::uint32_t links[3]{};
    const mdbw::Tile_t tile = mdbt::NrstNetTile(links);
    struct Row_t
    {
        const char* what;
        std::vector<std::uint32_t> chain;
        std::int32_t start, end;
        std::int32_t lon;
        std::uint32_t along;
        // From the position to the chain's nearest point (before the start: the start).
        std::uint32_t dist = 4 * 256;
    };
    const Row_t rows[] = {
        // Start a quarter along A, the position five eighths along it.
        {"one link", {links[0]}, 0x1040, 0x1100, 0x10A0, 384},
        // Start three quarters along A, end half along B; the position an eighth along A lies
        // before the start: A adds its rest and B its part up to the end.
        {"before the start", {links[0], links[1]}, 0x10C0, 0x1180, 0x1020, 256 + 512, 40972},
        {"second link", {links[0], links[1]}, 0x10C0, 0x1180, 0x1140, 256 + 256},
        // A walked backward from a quarter before its end.
        {"backward", {links[0] | 1u << 22}, 0x10C0, 0x1000, 0x1040, 512},
    };
    const auto t = mdbt::NrstOpen(tile, NrstAt(0x1100, 0x1000), 0x100000);
    for (const Row_t& r : rows)
    {
        mdbt::NrstLine_t l;
        MDB_lnk_dscrptr_type d{};
        d.kind = 0;
        d.link_count = static_cast<std::uint16_t>(r.chain.size());
        d.start = NrstAt(r.start, 0x1000);
        d.end = NrstAt(r.end, 0x1000);
        d.chain = r.chain.data();
        const scposn_type at = NrstAt(r.lon, 0x1004);
        MDB_nrst_nlinfo_type result{};
        ASSERT_EQ(MDB_get_dist_along_net(t->Wa(), &at, &l.line, 100, &d, &result), 0) << r.what;
        EXPECT_NEAR(result.dist_along, r.along, 2) << r.what;
        EXPECT_NEAR(result.dist, r.dist, 2) << r.what;
        EXPECT_EQ(result.type, 6) << r.what;
    }
    mdbt::NrstLine_t l;
    MDB_lnk_dscrptr_type one{};
    one.kind = 1;
    MDB_nrst_nlinfo_type result{};
    result.dist_along = 9;
    const scposn_type at = NrstAt(0x1040, 0x1000);
    EXPECT_EQ(MDB_get_dist_along_net(t->Wa(), &at, &l.line, 100, &one, &result), 3);
    EXPECT_EQ(result.dist_along, 0u);
}

TEST(NetDistance, DistancesAlongOneLinkInLengthUnitsOrFlatAndTheSeam)
{
    std::uint32_t links[3]{};
    const auto t = mdbt::NrstOpen(mdbt::NrstNetTile(links), NrstAt(0x1100, 0x1000), 0x100000);
    mdbt::NrstLine_t l;
    const scposn_type at = NrstAt(0x1080, 0x1010);
    std::uint32_t along = 0, length = 0;
    ASSERT_EQ(mdb_seams().get_distances(t->Wa(), links[0], &at, &l.line, 100, &along, &length), 0);
    EXPECT_EQ(length, 1024u);
    EXPECT_NEAR(along, 512, 1);
    EXPECT_EQ(mdb_get_distances(t->Wa(), 0xFFFFFFFF, &at, &l.line, 100, &along, &length), 3);
}
} // namespace
