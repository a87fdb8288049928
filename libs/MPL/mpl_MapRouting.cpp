// The routing side of an open map: whether it can be routed, road-link headers, the points of
// links at routing nodes, exit roads and the services of an exit.

#include "MPL/mpl_Exception.h"
#include "MPL/mpl_Map.h"

#include "GLO/glo_Assert.h"
#include "TDB/tdb_ProductDir.h"
#include "UNT/MDB/mdb_Lines.h"
#include "UNT/MDB/mdb_NetLinks.h"

namespace mpl
{
namespace
{
// The product of family 0x12 whose maps are never routed.
constexpr std::uint32_t gcMapRoutingUnrouted = 0x120001;
// Points decoded per line by the link readers here.
constexpr std::uint16_t gcMapRoutingPointCap = 257;

// Whether the link lies in one of the map's road-link tables.
bool MapRoutingLinkInTable(const MDB_net_block_type& net, unsigned int linkIndex)
{
    const auto inTable = [&](std::uint32_t size, std::uint8_t shift)
    { return size != 0 && (std::uint64_t{linkIndex} << shift) < size; };
    return net.road_size != 0 ? inTable(net.road_size, net.road_shift)
                              : inTable(net.table2_size, net.table2_shift);
}
} // namespace

bool Map_t::IsRouteable() const
{
    const auto& products = tdb::ProductDir().Products();
    if (mProductId == gcMapRoutingUnrouted && products.count(mProductId) != 0)
        return false;
    AssertOpen(__LINE__);
    return WorkArea().nod_wa.nod_file != nullptr;
}

void Map_t::GetLnkHdr(unsigned int linkIndex, bool withRouting, MDB_ulnk_hdr_type& header) const
{
    glo::Assert(linkIndex != 0xFFFFFFFF, __FILE__, __LINE__);
    AssertOpen(__LINE__);
    // Link indexes come from map data: one outside the tables is bad data, not a program error.
    MdbAssert(MapRoutingLinkInTable(WorkArea().net, linkIndex), __FILE__, __LINE__, Id());
    header.link_id = linkIndex;
    MdbAssert(
        MDB_get_lnk_hdr(&WorkArea(), &header, withRouting ? 1 : 0, nullptr, gcMapRoutingPointCap),
        __FILE__, __LINE__, MdbStrict, Id());
}

MDB_rte_aseg_info_tag_type Map_t::GetNodeSegpoint(unsigned int linkIndex, unsigned int node) const
{
    AssertOpen(__LINE__);
    MDB_rte_aseg_info_tag_type info{};
    info.link_id = linkIndex;
    info.node_id = node;
    Line_t scratch;
    MdbAssert(MDB_get_node_segpoint(&WorkArea(), &scratch.main, gcMapRoutingPointCap, &info),
              __FILE__, __LINE__, MdbStrict, Id());
    return info;
}

std::uint16_t Map_t::GetNodeSegpointIdx(unsigned int linkIndex, unsigned int node) const
{
    AssertOpen(__LINE__);
    glo::Assert(node != 0xFFFFFFFF, __FILE__, __LINE__);
    MDB_ulnk_hdr_type header{};
    GetLnkHdr(linkIndex, false, header);
    std::uint16_t index = 0;
    MdbAssert(MDB_get_node_segpoint_idx(&WorkArea(), node, &header, &index, nullptr), __FILE__,
              __LINE__, MdbStrict, Id());
    return index;
}

MDB_ex_rd_type Map_t::ExitRoad(unsigned int exitIndex) const
{
    MDB_ex_rd_type exits{};
    exits.highway = exitIndex;
    MdbAssert(MDB_get_road_exit_list(&WorkArea(), &exits), __FILE__, __LINE__, MdbStrict, Id());
    return exits;
}

FoundServices_t Map_t::FindServices(const std::uint32_t& firstService) const
{
    return FoundServices_t(firstService, *this, &Map_t::GetFirstService, &Map_t::GetNextService);
}

MDB_ex_srvc_type* Map_t::GetFirstService(ServiceSearch_t& search,
                                         const std::uint32_t& firstService) const
{
    std::uint16_t count = 0;
    MdbAssert(MDB_get_n_exit_srvcs(&WorkArea(), firstService, &count), __FILE__, __LINE__,
              MdbStrict, 0);
    search.current = firstService;
    search.end = firstService + count;
    MDB_ex_srvc_type service{};
    service.number = firstService;
    if (MDB_get_exit_srvc(&WorkArea(), &service) != 0)
        return nullptr;
    return new MDB_ex_srvc_type(service);
}

void Map_t::GetNextService(MDB_ex_srvc_type*& service, ServiceSearch_t& search) const
{
    ++search.current;
    if (search.current < search.end)
    {
        service->number = search.current;
        const int status = MDB_get_exit_srvc(&WorkArea(), service);
        MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id());
        if (status == 0)
            return;
    }
    delete service;
    service = nullptr;
}
} // namespace mpl
