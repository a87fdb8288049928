// Lights of a point, the texts of the text-entity table and the lines of a road link, as ranges
// of an open map.

#include "MPL/core/mpl_Exception.h"
#include "MPL/map/mpl_Map.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_Exception.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstring>

namespace mpl
{
namespace
{
constexpr std::uint16_t gcMapLinksPointCap = 257;
} // namespace

FoundLightFlashes_t Map_t::FindLightFlashes(const MDB_aux_info_tag_type& aux) const
{
    return FoundLightFlashes_t(aux, *this, &Map_t::GetFirstLightFlash, &Map_t::GetNextLightFlash);
}

MDB_light_flash_type* Map_t::GetFirstLightFlash(MDB_light_flash_sws_type& search,
                                                const MDB_aux_info_tag_type& aux) const
{
    MDB_light_flash_type flash{};
    const int status = MDB_get_1st_light_flash(&WorkArea(), &aux, &search, &flash);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_1st_light_flash");
    return status == MDB_STATUS_SUCCESS ? new MDB_light_flash_type(flash) : nullptr;
}

void Map_t::GetNextLightFlash(MDB_light_flash_type*& flash, MDB_light_flash_sws_type& search) const
{
    const int status = MDB_get_nxt_light_flash(&WorkArea(), &search, flash);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_nxt_light_flash");
    if (status == MDB_STATUS_SUCCESS)
        return;
    delete flash;
    flash = nullptr;
}

FoundLightSectors_t Map_t::FindLightSectors(const MDB_aux_info_tag_type& aux) const
{
    return FoundLightSectors_t(aux, *this, &Map_t::GetFirstLightSector, &Map_t::GetNextLightSector);
}

MDB_light_sctr_type* Map_t::GetFirstLightSector(MDB_light_sctr_sws_type& search,
                                                const MDB_aux_info_tag_type& aux) const
{
    MDB_light_sctr_type sector{};
    const int status = MDB_get_1st_light_sctr(&WorkArea(), &aux, &search, &sector);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_1st_light_sctr");
    return status == MDB_STATUS_SUCCESS ? new MDB_light_sctr_type(sector) : nullptr;
}

void Map_t::GetNextLightSector(MDB_light_sctr_type*& sector, MDB_light_sctr_sws_type& search) const
{
    const int status = MDB_get_nxt_light_sctr(&WorkArea(), &search, sector);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_nxt_light_sctr");
    if (status == MDB_STATUS_SUCCESS)
        return;
    delete sector;
    sector = nullptr;
}

FoundTextEntities_t Map_t::FindTextEntities(const std::uint32_t& number) const
{
    return FoundTextEntities_t(number, *this, &Map_t::GetFirstTextEntity,
                               &Map_t::GetNextTextEntity);
}

void Map_t::JoinTextEntity(TextEntity_t& entity, TextEntityWorkspace_t& search) const
{
    entity.text.assign(search.buffer);
    while (search.state.pending)
    {
        // A text is never handed out cut short: any failure here throws.
        MdbAssert(MDB_get_nxt_txt_entity(&WorkArea(), &search.state), __FILE__, __LINE__, MdbStrict,
                  Id(), "MDB_get_nxt_txt_entity");
        entity.text.append(search.buffer);
    }
    entity.Type(static_cast<std::uint8_t>(search.state.type));
}

TextEntity_t* Map_t::GetFirstTextEntity(TextEntityWorkspace_t& search,
                                        const std::uint32_t& number) const
{
    search.state = {};
    search.state.list_index = number;
    search.state.buffer = search.buffer;
    search.state.capacity = sizeof search.buffer;
    const int status = MDB_get_1st_txt_entity(&WorkArea(), &search.state);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_1st_txt_entity");
    if (status != MDB_STATUS_SUCCESS)
        return nullptr;
    auto* entity = new TextEntity_t;
    try
    {
        JoinTextEntity(*entity, search);
    }
    catch (...)
    {
        delete entity;
        throw;
    }
    return entity;
}

void Map_t::GetNextTextEntity(TextEntity_t*& entity, TextEntityWorkspace_t& search) const
{
    // The range copies its workspace: the engine's buffer is always this one's.
    search.state.buffer = search.buffer;
    const int status = MDB_get_nxt_txt_entity(&WorkArea(), &search.state);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_nxt_txt_entity");
    if (status == MDB_STATUS_SUCCESS)
    {
        JoinTextEntity(*entity, search);
        return;
    }
    delete entity;
    entity = nullptr;
}

FoundLinkLines_t Map_t::FindLinkLines(const MDB_ulnk_hdr_type& link) const
{
    return FoundLinkLines_t(link, *this, &Map_t::GetFirstLinkLine, &Map_t::GetNextLinkLine);
}

Line_t* Map_t::GetFirstLinkLine(MDB_ulnk_hdr_type& search, const MDB_ulnk_hdr_type& link) const
{
    search = link;
    Line_t line;
    const int status = MDB_get_lnk_1st_line(&WorkArea(), &search, &line.main, gcMapLinksPointCap);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_lnk_1st_line");
    return status == MDB_STATUS_SUCCESS ? new Line_t(line) : nullptr;
}

void Map_t::GetNextLinkLine(Line_t*& line, MDB_ulnk_hdr_type& search) const
{
    const int status = MDB_get_lnk_next_line(&WorkArea(), &search, &line->main, gcMapLinksPointCap);
    MdbAssert(status, __FILE__, __LINE__, MdbNotFoundOk, Id(), "MDB_get_lnk_next_line");
    if (status == MDB_STATUS_SUCCESS)
        return;
    delete line;
    line = nullptr;
}

std::uint16_t Map_t::GetLinkLineIndex(MDB_ulnk_hdr_type& link, unsigned int& line) const
{
    std::uint16_t index = 0;
    MdbAssert(MDB_line_2_lnk_feat_ndx(&WorkArea(), &link, line, &index), __FILE__, __LINE__,
              MdbStrict, Id(), "MDB_line_2_lnk_feat_ndx");
    return index;
}
} // namespace mpl
