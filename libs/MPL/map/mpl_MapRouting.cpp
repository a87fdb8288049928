// The routing side of an open map: whether it can be routed, road-link headers, the points of
// links at routing nodes, exit roads and the services of an exit.

#include "MPL/core/mpl_Exception.h"
#include "MPL/map/mpl_Map.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_Assert.h"
#include "TDB/tdb_ProductDir.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/guidance/mdb_NextExit.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cmath>
#include <new>

namespace mpl
{
namespace
{
// The product of family 0x12 whose maps are never routed.
constexpr std::uint32_t gcMapRoutingUnrouted = 0x120001;
// Points decoded per line by the link readers here.
constexpr std::uint16_t gcMapRoutingPointCap = 257;

// Characters of each text buffer of the next exit sign: the engine writes at most its length
// in bytes / 4 - 1 characters and needs one byte past its length, so a length of 148 bytes
// (36 characters) fits a buffer of 38.
constexpr std::size_t gcMapRoutingSignTextChars = 38;

// A heading in degrees as 1/256 turn, rounded half away from zero and kept to 8 bits.
std::uint8_t MapRoutingHeadingByte(double degrees)
{
    return static_cast<std::uint8_t>(static_cast<long>(std::lround(degrees * 256.0 / 360.0)));
}

// A copy of a work area in storage of its own, destroyed with it.
class MapRoutingWorkAreaCopy
{
public:
    explicit MapRoutingWorkAreaCopy(const MDB_work_area_tag_type& source)
        : mStorage(
              static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(mStorage);
        MDB_copy_work_area(mStorage, &source);
    }
    ~MapRoutingWorkAreaCopy()
    {
        MDB_destroy_work_area(mStorage);
        ::operator delete(mStorage);
    }
    MapRoutingWorkAreaCopy(const MapRoutingWorkAreaCopy&) = delete;
    MapRoutingWorkAreaCopy& operator=(const MapRoutingWorkAreaCopy&) = delete;
    MDB_work_area_tag_type* Get() const { return mStorage; }

private:
    MDB_work_area_tag_type* mStorage;
};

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
        __FILE__, __LINE__, MdbStrict, Id(), "MDB_get_lnk_hdr");
}

MDB_rte_aseg_info_tag_type Map_t::GetNodeSegpoint(unsigned int linkIndex, unsigned int node) const
{
    AssertOpen(__LINE__);
    MDB_rte_aseg_info_tag_type info{};
    info.link_id = linkIndex;
    info.node_id = node;
    Line_t scratch;
    MdbAssert(MDB_get_node_segpoint(&WorkArea(), &scratch.main, gcMapRoutingPointCap, &info),
              __FILE__, __LINE__, MdbStrict, Id(), "MDB_get_node_segpoint");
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
              __LINE__, MdbStrict, Id(), "MDB_get_node_segpoint_idx");
    return index;
}

MDB_ex_rd_type Map_t::ExitRoad(unsigned int exitIndex) const
{
    MDB_ex_rd_type exits{};
    exits.highway = exitIndex;
    MdbAssert(MDB_get_road_exit_list(&WorkArea(), &exits), __FILE__, __LINE__, MdbStrict, Id(),
              "MDB_get_road_exit_list");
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
              MdbStrict, 0, "MDB_get_n_exit_srvcs");
    search.current = firstService;
    search.end = firstService + count;
    MDB_ex_srvc_type service{};
    service.number = firstService;
    if (MDB_get_exit_srvc(&WorkArea(), &service) != MDB_STATUS_SUCCESS)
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
        MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_exit_srvc");
        if (status == MDB_STATUS_SUCCESS)
            return;
    }
    delete service;
    service = nullptr;
}

bool Map_t::GetNextExit(const MDB_nrst_linfo_type& info, const geo::Position_t& position,
                        double heading, std::wstring& firstText, std::wstring& secondText,
                        std::wstring& thirdText, bool& flag) const
{
    const MapRoutingWorkAreaCopy copy(WorkArea());
    const MDB_nrst_linfo_type chosen = info;
    MDB_rte_start_info_type start{};
    start.posn.cvt(position);
    start.cand = &chosen;
    start.heading = MapRoutingHeadingByte(heading);
    start.heading_test = 1;
    start.road_side = 1;
    Line_t line;
    MDB_rte_nxt_sign_sws_type state{};
    state.wa = copy.Get();
    state.strt_info = &start;
    state.line = &line.main;
    wchar_t texts[3][gcMapRoutingSignTextChars] = {};
    constexpr auto length = static_cast<unsigned int>(sizeof texts[0] - sizeof(wchar_t));
    const wchar_t input[1] = {};
    unsigned char flagByte = 0;
    const int found = mdb_seams().get_nxt_road_sign_along_road(
        &state, texts[0], length, texts[1], length, texts[2], length, input, &flagByte);
    for (auto& text : texts)
        text[gcMapRoutingSignTextChars - 1] = 0;
    firstText = texts[0];
    secondText = texts[1];
    thirdText = texts[2];
    flag = flagByte != 0;
    return found != 0;
}
} // namespace mpl
