// Opens arbitrary bytes as a map tile, as fuzz_MdbOpen does (first byte: bit 0 an OMP
// container, else separate subfiles each given by a 16-bit length and its bytes; upper bits
// the host's page size), and walks every point at every level through the world window,
// without a filter, with an inclusive and with an exclusive one, in index mode too, and
// reads each point's class field; walks every line and area and reads each again by its id.
// Its seeds are writer-made tiles. Nothing may crash, read
// outside its input, hang or leak.
#include "UNT/MDB/mdb_Areas.h"
#include "UNT/MDB/mdb_ClassFields.h"
#include "UNT/MDB/mdb_FeatureTypes.h"
#include "UNT/MDB/mdb_FeatureTypesIndex.h"
#include "UNT/MDB/mdb_Points.h"
#include "UNT/MDB/mdb_Seams.h"
#include "UNT/MDB/mdb_SearchWindow.h"

#include "mapwriter/mdbw_TileHost.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace
{
std::map<std::string, mdbw::Bytes_t> FuzzFeaturesFiles(const std::uint8_t* data, std::size_t size,
                                                       bool omp)
{
    std::map<std::string, mdbw::Bytes_t> files;
    if (omp)
    {
        files["F.OMP"] = mdbw::Bytes_t(data, data + size);
        return files;
    }
    for (const char* extension : {".TRE", ".RGN", ".LBL", ".NET", ".NOD"})
    {
        if (size < 2)
            break;
        std::size_t length = data[0] | static_cast<std::size_t>(data[1]) << 8;
        data += 2;
        size -= 2;
        length = length < size ? length : size;
        if (length > 0)
            files[std::string("F") + extension] = mdbw::Bytes_t(data, data + length);
        data += length;
        size -= length;
    }
    return files;
}

void FuzzFeaturesWalk(MDB_work_area_tag_type* wa)
{
    // At most this many points a walk, so that a large input cannot make a run slow.
    constexpr int kMaxPoints = 5000;
    MDB_upnt_type p;
    MDB_aux_info_tag_type aux;
    int n = 0;
    for (int status = MDB_get_1st_pnt(wa, &p, &aux); status == 0 && n < kMaxPoints;
         status = MDB_get_nxt_pnt(wa, &p, &aux), ++n)
    {
        std::uint32_t offset = wa->rgn.rgn_data_offset;
        (void)mdb_get_class_flds(wa, gcMdbGroupExtPoints, static_cast<std::uint16_t>(p.type + 256),
                                 p.subtype, &offset, &aux);
    }
}
// A routing graph that gives every road reference an empty shape.
int FuzzFeaturesFetch(MDB_work_area_tag_type*, MDB_uline_type*, std::uint32_t, void*)
{
    return 0;
}

void FuzzFeaturesLinesAndAreas(MDB_work_area_tag_type* wa)
{
    constexpr std::size_t kMaxFeatures = 2000;
    std::vector<std::uint32_t> ids;
    MDB_uline_type line = {};
    MDB_init_line(&line, 0);
    for (int status = MDB_get_1st_line(wa, &line, 600, nullptr);
         status == 0 && ids.size() < kMaxFeatures;
         status = MDB_get_nxt_line(wa, &line, 600, nullptr))
        ids.push_back(line.ual.id);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    {
        line.ual.id = *it;
        (void)MDB_get_line(wa, &line, 0x8000 | 3, nullptr);
    }
    mdb_free_ual(&line.ual);
    ids.clear();
    mdb_ual_type_tag area = {};
    MDB_init_area(&area, 0);
    for (int status = MDB_get_1st_area(wa, &area, 600, nullptr);
         status == 0 && ids.size() < kMaxFeatures;
         status = MDB_get_nxt_area(wa, &area, 600, nullptr))
        ids.push_back(area.id);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    {
        area.id = *it;
        (void)MDB_get_area(wa, &area, 1, nullptr);
    }
    mdb_free_ual(&area);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool omp = data[0] & 1;
    const std::uint32_t page_size = 1u << (data[0] >> 1 & 0x0F);
    mdbw::TileHost_t host(FuzzFeaturesFiles(data + 1, size - 1, omp), omp, page_size);
    mdbw::TileHost_t::Install();
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    mdb_seams().fetch_link_geo_feature_frmt2 = FuzzFeaturesFetch;
    if (MDB_open(wa, "F", nullptr, host.Handle()) == 0)
    {
        wa->road_ref.link_blocks = 300;
        const scposn_type centre = {0, 0};
        MDB_set_srch_bbox(wa, &centre, 0x3FFFFFFF, 0);
        for (std::uint8_t level = 0; level < gcMdbLevelCount; ++level)
        {
            wa->search.rsltn_level = level;
            wa->search.index_threshold = 0;
            FuzzFeaturesWalk(wa);
            FuzzFeaturesLinesAndAreas(wa);
            wa->point_filter.make_inclusive();
            wa->point_filter.insert(0x10);
            wa->point_filter.insert(0x2A);
            FuzzFeaturesWalk(wa);
            wa->search.index_threshold = 8;
            FuzzFeaturesWalk(wa);
            wa->point_filter.make_exclusive();
            FuzzFeaturesWalk(wa);
            wa->point_filter.clear();
            std::uint16_t types[32];
            std::uint32_t masks[32];
            std::uint16_t count = 0;
            MDB_bbox_type out = {};
            (void)MDB_pti_get_types_in_bbox(wa, types, masks, 32, &count,
                                            &wa->search.srch_bbox.outer, &out);
            (void)MDB_get_pnt_flist(wa, types, 32, &count, masks, nullptr, 0, nullptr);
        }
        MDB_close(wa);
    }
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
    return 0;
}
