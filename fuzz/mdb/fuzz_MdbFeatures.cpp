// Opens arbitrary bytes as a map tile, as fuzz_MdbOpen does (first byte: bit 0 an OMP
// container, else separate subfiles each given by a 16-bit length and its bytes; upper bits
// the host's page size), and walks every point at every level through the world window,
// without a filter, with an inclusive and with an exclusive one, in index mode too, and
// reads each point's class field; walks every line and area and reads each again by its id.
// Extended points, lines and areas come with the walks: every local field of each feature is
// read by its content readers, with every light, sector, flash and list they hold, and every
// class field's light sectors and flashes. Its seeds are writer-made tiles. Nothing may crash,
// read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/tile/mdb_Areas.h"
#include "UNT/MDB/tile/mdb_Aux.h"
#include "UNT/MDB/tile/mdb_ClassFields.h"
#include "UNT/MDB/tile/mdb_FeatureTypes.h"
#include "UNT/MDB/tile/mdb_FeatureTypesIndex.h"
#include "UNT/MDB/tile/mdb_LocalFieldsPoints.h"
#include "UNT/MDB/tile/mdb_Marine.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include "fuzz_MdbTileFiles.h"
#include "mapwriter/mdbw_TileHost.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace
{
// Every light sector and flash of a class field.
void FuzzFeaturesMarine(MDB_work_area_tag_type* wa, const MDB_aux_info_tag_type& aux)
{
    MDB_light_sctr_sws_type sectors;
    MDB_light_sctr_type sector;
    for (int status = MDB_get_1st_light_sctr(wa, &aux, &sectors, &sector); status == 0;
         status = MDB_get_nxt_light_sctr(wa, &sectors, &sector))
    {
    }
    MDB_light_flash_sws_type flashes;
    MDB_light_flash_type flash;
    for (int status = MDB_get_1st_light_flash(wa, &aux, &flashes, &flash); status == 0;
         status = MDB_get_nxt_light_flash(wa, &flashes, &flash))
    {
    }
}

// Every content reader over every local field of a feature.
void FuzzFeaturesLocal(MDB_work_area_tag_type* wa, const MDB_lcl_field_type& lcl)
{
    for (const std::int32_t at : lcl.field)
    {
        if (at == -1)
            continue;
        mdb_lcl_alias_info_type info;
        if (mdb_get_lcl_alias_info(wa, at, 1, &info) == 0)
        {
            mdb_lcl_alias_type aliases[8];
            std::uint32_t read = 0;
            mdb_lcl_ha_type_info_type ha;
            while (mdb_get_lcl_aliases(wa, &info, aliases, 8, &read) == 0)
                if (mdb_get_lcl_type_info(wa, at, &ha) == 0)
                    (void)mdb_get_lcl_ha_types(wa, &aliases[0], &ha);
        }
        std::uint32_t value = 0;
        std::uint32_t number = 0;
        (void)mdb_get_alias_lang_idx(wa, at, 1, &value, &number);
        (void)mdb_get_alias_idx(wa, at, 1, 2);
        std::uint8_t codes[3];
        (void)MDB_get_lcl_color_style(wa, at, &codes[0], &codes[1]);
        (void)MDB_get_lcl_fill_style(wa, at, &codes[0], &codes[1], &codes[2]);
        MDB_lcl_clear_info_tag_type clear;
        (void)MDB_get_lcl_clear_info(wa, at, &clear);
        MDB_lcl_txtfnt_type font;
        (void)MDB_get_lcl_txtfnt(wa, at, &font);
        MDB_lcl_hgtdepth_type height;
        (void)MDB_get_lcl_hgtdepth(wa, at, &height);
        MDB_lcl_airptdat_type airport;
        (void)MDB_get_lcl_airptdat(wa, at, &airport);
        (void)MDB_get_lcl_group_id(wa, at, &value);
        MDB_lcl_landmark_type landmark;
        (void)MDB_get_lcl_landmark_info(wa, at, &landmark);
        (void)MDB_get_lcl_pnt_symbol(wa, at, &value);
        MDB_lcl_resodisp_type resolutions;
        (void)MDB_get_lcl_resodisp(wa, at, &resolutions);
        MDB_external_info_sws_type external = {};
        if (MDB_get_lcl_pnt_extrnal_info(wa, at, &external.info) == 0)
            for (int status = MDB_get_1st_external_record(wa, &external); status == 0;
                 status = MDB_get_nxt_external_record(wa, &external))
            {
            }
        MDB_lcl_yellow_pages_wa_type yellow;
        if (MDB_get_lcl_pnt_yellow_pages_init(wa, &yellow, at) == 0)
        {
            MDB_lcl_yellow_pages_poi_type poi;
            (void)MDB_get_lcl_pnt_yellow_pages_info(wa, &yellow, &poi);
            std::vector<MDB_lcl_yellow_pages_desc_text_type> texts(
                mdb_get_lcl_pnt_yellow_pages_desc_text_count(&yellow));
            (void)mdb_get_lcl_pnt_yellow_pages_desc_text_list(wa, &yellow, texts.data());
            (void)MDB_get_lcl_pnt_yellow_text_info(wa, &yellow, 4, texts.data());
        }
        MDB_lcl_poi_to_poi_wa_type relations;
        MDB_get_lcl_pnt_poi_to_poi_init_wa(&relations);
        if (MDB_get_lcl_pnt_poi_to_poi_open_wa(wa, &relations, static_cast<std::uint32_t>(at)) == 0)
        {
            std::vector<MDB_lcl_poi_to_poi_rel_type> list(relations.count);
            (void)MDB_get_lcl_pnt_poi_to_poi_info(wa, &relations, list.data());
        }
        MDB_lcl_navaid_type navaid;
        if (MDB_get_lcl_navaid(wa, at, &navaid) == 0)
        {
            MDB_lcl_navaid_light_type light;
            while (MDB_get_nxt_lcl_navaid_light(wa, &navaid, &light) == 0)
            {
                MDB_lcl_navaid_light_sector_type sector;
                while (MDB_get_nxt_lcl_navaid_light_sector(wa, &light, &sector) == 0)
                {
                }
            }
        }
    }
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
        FuzzFeaturesLocal(wa, p.lcl);
        FuzzFeaturesMarine(wa, aux);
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
    MDB_aux_info_tag_type aux;
    for (int status = MDB_get_1st_line(wa, &line, 600, &aux);
         status == 0 && ids.size() < kMaxFeatures; status = MDB_get_nxt_line(wa, &line, 600, &aux))
    {
        ids.push_back(line.ual.id);
        FuzzFeaturesLocal(wa, line.ual.lcl);
        FuzzFeaturesMarine(wa, aux);
    }
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    {
        line.ual.id = *it;
        (void)MDB_get_line(wa, &line, 0x8000 | 3, nullptr);
    }
    mdb_free_ual(&line.ual);
    ids.clear();
    mdb_ual_type_tag area = {};
    MDB_init_area(&area, 0);
    for (int status = MDB_get_1st_area(wa, &area, 600, &aux);
         status == 0 && ids.size() < kMaxFeatures; status = MDB_get_nxt_area(wa, &area, 600, &aux))
    {
        ids.push_back(area.id);
        FuzzFeaturesLocal(wa, area.lcl);
        FuzzFeaturesMarine(wa, aux);
    }
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
    {
        area.id = *it;
        (void)MDB_get_area(wa, &area, 1, nullptr);
    }
    mdb_free_ual(&area);
}
} // namespace

KELVANE_FUZZ_TARGET(MdbFeatures, data, size)
{
    if (size < 1)
        return 0;
    const bool omp = data[0] & 1;
    const std::uint32_t page_size = 1u << (data[0] >> 1 & 0x0F);
    mdbw::TileHost_t host(FuzzMdbTileFiles(data + 1, size - 1, omp), omp, page_size);
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    mdb_seams().fetch_link_geo_feature_frmt2 = FuzzFeaturesFetch;
    if (MDB_open(wa, "F", nullptr, host.Handle()) == 0)
    {
        wa->road_ref.link_blocks = 300;
        // Switch one map function off and the building-height filter on.
        wa->aux_settings.map_func_switches = 0xE;
        wa->aux_settings.height_filter = 1;
        wa->aux_settings.height_threshold = 1000;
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
