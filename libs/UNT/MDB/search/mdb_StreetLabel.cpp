#include "UNT/MDB/search/mdb_StreetLabel.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstring>

namespace
{
constexpr std::uint32_t gcStreetLabelText = 151;
constexpr std::uint32_t gcStreetLabelBody = 0x800006;
constexpr std::uint32_t gcStreetLabelFull = 0x800000;
constexpr std::uint32_t gcStreetLabelNone = 0xFFFFFFFF;

// The letter a shield code sorts as.
char StreetLabelShieldLetter(std::uint8_t code)
{
    constexpr char letters[7] = {' ', 'I', 'U', 'S', 'M', 'P', 'O'};
    return code < 7 ? letters[code] : ' ';
}

mdb_bscf_rslt_type StreetLabelOrder(int compared)
{
    return compared < 0 ? MDB_BSCF_BEFORE : compared > 0 ? MDB_BSCF_AFTER : MDB_BSCF_MATCH;
}
} // namespace

mdb_bscf_rslt_type mdb_street_lbl_bscf(void* context, std::int32_t index)
{
    auto* key = static_cast<mdb_street_srch_key_type*>(context);
    MDB_work_area_tag_type* wa = key->work_area;
    key->index = index;
    const auto stop = [&](int status)
    {
        if (key->status)
            *key->status = status == MDB_STATUS_SUCCESS ? MDB_STATUS_FAILURE : status;
        return static_cast<mdb_bscf_rslt_type>(3);
    };
    mdb_lnk_loc_type loc{};
    int status = mdb_get_lnk_loc(wa, wa->net.net_file, static_cast<std::uint32_t>(index), &loc);
    std::uint32_t label = gcStreetLabelNone;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_lnk2lbl_id(wa, loc.link_id, gcStreetLabelNone,
                                static_cast<std::uint8_t>(loc.label_slot & 3), &label, nullptr);
    char text[gcStreetLabelText] = {};
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, text, sizeof text,
                                   gcStreetLabelBody, nullptr);
    if (key->status)
        *key->status = status;
    if (status != MDB_STATUS_SUCCESS)
        return stop(status);
    const int body = mdb_chr_strncmp_lvls(&wa->srt_wa, key->body, text, 0xFFFFFFFF, 0);
    if (body != 0)
        return StreetLabelOrder(body);
    status = MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, text, sizeof text, gcStreetLabelFull,
                               nullptr);
    if (key->status)
        *key->status = status;
    if (status != MDB_STATUS_SUCCESS)
        return stop(status);
    return StreetLabelOrder(mdb_chr_strncmp_lvls(&wa->srt_wa, key->full, text, 0xFFFFFFFF, 0));
}

int mdb_lbl2sortkey(MDB_work_area_tag_type*, char* text, std::uint32_t size)
{
    if (!text || size == 0)
        return MDB_STATUS_SUCCESS;
    std::size_t length = strnlen(text, size);
    const auto first = static_cast<std::uint8_t>(text[0]);
    if (length > 0 && first <= 31)
    {
        std::memmove(text, text + 1, length - 1);
        text[length - 1] = StreetLabelShieldLetter(first);
    }
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<std::uint8_t>(text[i]) <= 31)
            text[i] = ' ';
    return MDB_STATUS_SUCCESS;
}
