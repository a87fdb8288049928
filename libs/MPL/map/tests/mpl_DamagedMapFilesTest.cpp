// Damaged map files read through the map library's own file hooks, as the program reads them: a
// count or size in the file that reaches past its end is refused before the reader goes there,
// instead of a walk over billions of records past the end.
#include "MPL/core/mpl_Criteria.h"
#include "MPL/core/mpl_Exception.h"
#include "MPL/core/mpl_Features.h"
#include "MPL/filter/mpl_Filter.h"
#include "MPL/filter/mpl_FilterElement.h"
#include "MPL/host/mpl_HostFiles.h"
#include "MPL/host/tests/mpl_TestMaps.h"
#include "MPL/map/mpl_Map.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/tests/mdb_ReadsPastEnd.h"
#include "UNT/MDB/sidefiles/mdb_Typ.h"

#include "TST/tst_ScratchFolder.h"

#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Typ.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{
// A subdivision whose next neighbour's first point-type record lies near 2^32: its records
// would run far past the end of the RGN file.
TEST(DamagedMapFiles, PointTypeRecordsPastTheEndAreRefusedUnread)
{
    tst::ScratchFolder_t folder;
    mplt::WriteFiles(
        folder,
        mdbw::MakeTile(mdbw::PtiTileValues({1, 2, 3}, 0xFFFFFFF0)).SeparateFiles("12345678"));
    const mpl::Map_t map(0x00050003, mplt::Database(folder), L"12345678", L"");
    ASSERT_TRUE(map.IsOpen());
    // A filter this small walks the points through the point-type index.
    map.WorkArea().search.index_threshold = 16;
    mpl::Criteria_t criteria = map.PointCriteria();
    criteria.filter = mpl::Filter_t(mpl::FilterElement_t(0x99, 0), mpl::Filter_t::Exclusive);
    const mdbt::ReadsPastEnd_t past;
    int unused = 0;
    EXPECT_THROW(std::unique_ptr<mpl::Point_t>(map.GetFirstPoint(unused, criteria)),
                 mpl::MdbException_t);
    EXPECT_EQ(past.Reads(), 0u);
}

// A brand name table of four billion records in a TYP file of a few hundred bytes.
TEST(DamagedMapFiles, ATypFileWhoseBrandTableRunsPastItsEndIsRefused)
{
    tst::ScratchFolder_t folder;
    mdbw::TypFile_t writer;
    writer.AddBrandLabel({7, 0, true, "Fuel"});
    mdbw::Bytes_t bytes = writer.Bytes();
    for (std::uint32_t i = 0; i < 4; ++i)
        bytes[134 + i] = 0xFF;
    mplt::WriteFiles(folder, {{"A.TYP", bytes}});
    mpl::InstallHostFileHooks();
    MDB_user_hndl_type_struct host;
    host.prefix = folder.W() + L"/";
    MDB_srt_wa_tag_type srt{};
    MDB_typ_wa_type wa{};
    wa.srt = &srt;
    const mdbt::ReadsPastEnd_t past;
    const int status = MDB_typ_open(&wa, "A.TYP", &host);
    EXPECT_EQ(status, 1);
    std::uint32_t ids[8];
    std::uint32_t count = 0;
    if (status == 0)
    {
        EXPECT_NE(MDB_typ_find_brand_ids(&wa, "Fuel", false, 8, ids, &count), 0);
    }
    MDB_typ_close(&wa);
    EXPECT_EQ(past.Reads(), 0u);
}
} // namespace
