#include "ART/art_RouteWorkArea.h"

#include "MPL/mpl_Exception.h"
#include "UNT/MDB/mdb_RteNod.h"
#include "UNT/MDB/mdb_Seams.h"

namespace art
{
namespace
{
// Flag bit 1 of a routing-node work area: it opened its own NOD handles.
constexpr std::uint8_t gcOwnFiles = 2;
} // namespace

RouteNodeWorkArea_t::~RouteNodeWorkArea_t()
{
    (void)MDB_close_rte_nod_work_area(&wa);
}

void OpenRteNodWorkArea(const mpl::Map_t& map, MDB_rte_nod_wa_type& nodWa, bool ownFiles)
{
    MDB_work_area_tag_type& work = map.WorkArea();
    // The engine's table opens a map's graph on the map's handles.
    nodWa = MDB_rte_nod_wa_type{};
    nodWa.work_area = &work;
    int status = mdb_seams().open_rte_nod_work_area(&work, &nodWa);
    if (status == 0 && ownFiles)
    {
        status = MDB_open_nod_file(&nodWa.nod, work.id.map_name, work.id.user_hndl, nullptr, 0);
        if (status == 0)
            nodWa.flags = static_cast<std::uint8_t>(nodWa.flags | gcOwnFiles);
    }
    mpl::MdbAssert(status, __FILE__, __LINE__, mpl::MdbStrict, map.Id());
}
} // namespace art
