/*
 * Finds the label of a map feature and turns it into display text. The main path resolves a label
 * id by feature kind, decodes it in the map code page, falls back to a generic type name when the
 * text is empty, applies the optional edits and copies the result out, cut and converted for the
 * caller. Label ids found on the way are written back into the line, area, point, link and net
 * record structures, and the direction suffix depends on the one stored in the line. A separate
 * walk over the links of a road picks the best local name by slot, text form and language, and the
 * link helpers reuse it. An id of all ones means no label throughout, and labels are read through
 * the tables of the shared work area.
 */
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include "UNT/MDB/core/mdb_Chars.h"
#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Areas.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_LocalFields.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include <algorithm>
#include <cstring>

namespace
{
// All ones is the shared marker for a missing label, link or id. Signed fields that hold -1 become
// this same value when cast, which is how the point and exit labels are compared.
constexpr std::uint32_t gcChoiceNone = 0xFFFFFFFF;
// The work buffer of MDB_get_lbl_id_ex is at least this long.
constexpr std::uint32_t gcChoiceWorkSize = 152;
// Bytes of a label decoded to class it as a local name: 11 characters.
constexpr std::uint32_t gcChoiceLocalBytes = 12;
// The map whose few long labels are shortened, and those labels.
constexpr std::uint32_t gcChoiceShortenedMap = 0x200181;
constexpr std::uint32_t gcChoiceShortened[] = {1420, 4636, 4706, 4827, 5320};

// Road names that look like a road number but are not a shield (code page 1252).
constexpr const char* gcChoicePseudoIcons[] = {"BIA-", "BLM-",        "CO HWY ",     "CO RD ",
                                               "CR-",  "FOREST RTE ", "INDIAN RTE ", "NF-",
                                               "SH ",  "SR-",         "TH "};

// Whether every character after the first is a letter or a digit.
bool ChoiceAlnumAfterFirst(const char* text, std::uint16_t code_page)
{
    // Starts at 1 because the callers pass text whose byte 0 is a shield code, so index 1 is at
    // worst the NUL. A shield code with nothing behind it returns true at once.
    for (std::uint32_t i = 1;; ++i)
    {
        const wchar_t c = mdb_get_chr(text, i, code_page);
        if (c == 0)
            return true;
        if (!UNI_isalnum_cp(static_cast<std::uint32_t>(c), code_page))
            return false;
    }
}

// A prefix may also be the whole text: "SR-" and "SR-12" both match the entry "SR-", while "SR 12"
// does not.
bool ChoiceHasPseudoIcon(const MDB_srt_wa_tag_type* srt, const char* text, std::uint16_t code_page)
{
    for (const char* prefix : gcChoicePseudoIcons)
    {
        const auto length = static_cast<std::uint32_t>(std::strlen(prefix));
        // The length test comes first, so a text shorter than the prefix is never compared past
        // its end.
        if (std::strlen(text) >= length &&
            mdb_chr_strncmp_cp(srt, text, code_page, prefix, code_page, length) == 0)
            return true;
    }
    return false;
}

// Whether slot s of a link with label index code h is a preferred road name.
bool ChoicePreferred(const MDB_work_area_tag_type* wa, const char* text, unsigned s, unsigned h)
{
    // With h from 1 to 4, slots from h - 1 on are ruled out: h = 3 leaves slots 0 and 1, and h = 1
    // leaves none. A code of 6 rules out the whole link, while 0, 5 and 7 rule out no slot here.
    if (h == 6 || (h >= 1 && h <= 4 && s + 1 >= h))
        return false;
    const std::uint16_t cp = wa->lbl.code_page;
    const auto first = static_cast<std::uint8_t>(text[0]);
    if (first == 0x01)
        return ChoiceAlnumAfterFirst(text, cp);
    // Unlike 0x01, a label starting with 0x04 also needs a nonzero index code.
    if (first == 0x04)
        return h != 0 && ChoiceAlnumAfterFirst(text, cp);
    // Plain names start above the shield codes. The prefix list is consulted for code page 1252
    // alone; with another code page every plain name passes.
    if (first > 0x06)
        return cp != 1252 || !ChoiceHasPseudoIcon(&wa->srt_wa, text, cp);
    // Reached by an empty text and by the shield codes 0x02, 0x03, 0x05 and 0x06.
    return false;
}

// The best candidate so far in the local name walk: which label, where it was found, and the two
// properties that rank it against later slots.
struct ChoiceLocal_t
{
    std::uint32_t label = gcChoiceNone;
    std::uint8_t slot = 0;
    std::uint32_t link = gcChoiceNone;
    bool preferred = false;
    bool current = false;

    bool Chosen() const { return label != gcChoiceNone; }
    // Replaces all five fields together, so the flags always describe the stored label.
    void Take(std::uint32_t l, std::uint8_t s, std::uint32_t k, bool p, bool c)
    {
        *this = {l, s, k, p, c};
    }
};

std::uint32_t ChoiceStrlen(const char* text, std::uint32_t capacity)
{
    return static_cast<std::uint32_t>(strnlen(text, capacity));
}

// The label and type of the feature (step 3); type is 0xFFFF when the kind has none.
struct ChoiceFeature_t
{
    std::uint32_t label = gcChoiceNone;
    std::uint16_t type = 0xFFFF;
    std::uint8_t subtype = 0;
    bool contour = false;
};

// With option 0x10000, the alias of an extended feature in the current language replaces its
// label.
int ChoiceAlias(MDB_work_area_tag_type* wa, std::uint32_t id, const MDB_lcl_field_type& lcl,
                std::uint32_t options, std::uint32_t* label)
{
    // Leaves the label alone unless the caller asked for the language, bit 15 of the id is set and
    // there is a label to replace. Skipping is a success, so callers need no test of their own.
    if ((options & MDB_LBL_LANGUAGE) == 0 || (id & 0x8000) == 0 || *label == gcChoiceNone)
        return MDB_STATUS_SUCCESS;
    const std::int32_t aliases = mdb_lcl_aliases(&lcl);
    if (aliases < 0)
        return MDB_STATUS_SUCCESS;
    std::uint32_t number = 0;
    return mdb_get_alias_lang_idx(wa, aliases, *label, label, &number);
}

// Gives the link's first label, or the result of the local name walk when the language is wanted
// and the link's flags announce local names.
int ChoiceLinkLabel(MDB_work_area_tag_type* wa, std::uint32_t link, bool language,
                    std::uint32_t* label)
{
    std::uint32_t labels[4];
    std::uint16_t flags = 0;
    int status = mdb_lnk2lbl_id(wa, link, gcChoiceNone, gcMdbLnkAllSlots, labels, &flags);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (language && (flags & gcMdbLnkLocalNames))
    {
        std::uint8_t slot = 0;
        // The link parameter is a local copy, so the walk may move it to another link of the road
        // without changing the caller's link id.
        return mdb_get_local_name(wa, &link, label, &slot, true, true);
    }
    *label = labels[0];
    return MDB_STATUS_SUCCESS;
}

int ChoiceLine(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint32_t options,
               ChoiceFeature_t* f)
{
    // Reads the line when it has an id but neither a label nor a link. With either of those
    // present, the type already in the structure is used as it stands.
    if (line->ual.label == gcChoiceNone && line->link_id == gcChoiceNone &&
        line->ual.id != gcChoiceNone)
    {
        const int status = MDB_get_line(wa, line, 0, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    f->type = line->ual.type;
    f->subtype = line->ual.subtype;
    // A label of the line's own wins over its link; the link is asked when there is none.
    if (line->ual.label != gcChoiceNone)
    {
        f->label = line->ual.label;
        return ChoiceAlias(wa, line->ual.id, line->ual.lcl, options, &f->label);
    }
    if (line->link_id == gcChoiceNone)
    {
        // A line of type 0x20 to 0x22 with neither label nor link is no error. The flag later
        // makes the caller skip the decode, which would fail on an id of all ones, and still
        // allows a generic name.
        f->contour = f->type >= 0x20 && f->type <= 0x22;
        return MDB_STATUS_SUCCESS;
    }
    // The local name option is tested before the language option and wins when both are set. It
    // walks without the early exit, so a leading shield does not end the search by itself.
    if (options & MDB_LBL_LOCAL_NAME)
    {
        std::uint32_t link = line->link_id;
        std::uint8_t slot = 0;
        return mdb_get_local_name(wa, &link, &f->label, &slot, true, false);
    }
    return ChoiceLinkLabel(wa, line->link_id,
                           (options & MDB_LBL_LANGUAGE) && MDB_get_language() != 0, &f->label);
}

int ChoicePoint(MDB_work_area_tag_type* wa, MDB_upnt_type* point, std::uint32_t options,
                ChoiceFeature_t* f)
{
    // This latitude marks a point whose record has not been read yet, so the record is loaded
    // before its type and label are used.
    if (point->lat == static_cast<std::int32_t>(0xBFFFFFFF))
    {
        const int status = MDB_get_pnt(wa, point, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    f->type = point->type;
    f->subtype = point->subtype;
    // A point that is not extended may hold an index into the point info table instead of a label;
    // it is resolved once and kept in the point.
    if (point->label == -1 && (point->id & gcMdbPntExtended) == 0 && point->info_offset != -1)
    {
        std::uint32_t label = gcChoiceNone;
        const int status =
            mdb_pinfo2lbl_id(wa, static_cast<std::uint32_t>(point->info_offset), &label);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        point->label = static_cast<std::int32_t>(label);
    }
    // A label still at -1 turns into the all-ones id here, which makes the alias step do nothing.
    f->label = static_cast<std::uint32_t>(point->label);
    const int status = ChoiceAlias(wa, point->id, point->lcl, options, &f->label);
    point->label = static_cast<std::int32_t>(f->label);
    return status;
}

// Step 3: the label id of the feature, stored back into it.
int ChoiceResolve(MDB_work_area_tag_type* wa, void* feature, std::uint8_t kind,
                  std::uint32_t options, ChoiceFeature_t* f)
{
    int status = MDB_STATUS_SUCCESS;
    switch (kind)
    {
    case MDB_LBL_KIND_AREA:
    {
        auto* area = static_cast<mdb_ual_type_tag*>(feature);
        // The area is read when it carries no label yet. A failed read skips the alias step, but
        // the label is stored back in either case.
        if (area->label == gcChoiceNone)
            status = MDB_get_area(wa, area, 0, nullptr);
        f->label = area->label;
        f->type = area->type;
        f->subtype = area->subtype;
        if (status == MDB_STATUS_SUCCESS)
            status = ChoiceAlias(wa, area->id, area->lcl, options, &f->label);
        area->label = f->label;
        return status;
    }
    case MDB_LBL_KIND_EXIT:
    {
        auto* exits = static_cast<MDB_ex_rd_type*>(feature);
        // The exit list is read when the road label is missing and a highway is given. The type
        // stays 0xFFFF, so this kind brings no type options.
        if (exits->road_label == -1 && exits->highway != 0)
            status = MDB_get_road_exit_list(wa, exits);
        f->label = static_cast<std::uint32_t>(exits->road_label);
        return status;
    }
    case MDB_LBL_KIND_LINE:
    {
        auto* line = static_cast<MDB_uline_type*>(feature);
        status = ChoiceLine(wa, line, options, f);
        // The stored label is what the direction step later compares with the slots of the link
        // header, so this must happen before a direction is appended.
        if (status == MDB_STATUS_SUCCESS && !f->contour)
            line->ual.label = f->label;
        return status;
    }
    case MDB_LBL_KIND_LINK:
    {
        auto* link = static_cast<MDB_lnk_lbl_type*>(feature);
        f->type = link->type;
        f->subtype = link->subtype;
        // The language is always considered for a link, whatever the options say; for a line it
        // depends on the language option.
        if (link->label == gcChoiceNone)
            status = ChoiceLinkLabel(wa, link->link_id, true, &link->label);
        f->label = link->label;
        return status;
    }
    case MDB_LBL_KIND_POINT:
        return ChoicePoint(wa, static_cast<MDB_upnt_type*>(feature), options, f);
    case MDB_LBL_KIND_LABEL:
        f->label = *static_cast<const std::uint32_t*>(feature);
        return MDB_STATUS_SUCCESS;
    case MDB_LBL_KIND_POSTCODE:
        return mdb_pcode2lbl_id(wa, *static_cast<const std::uint32_t*>(feature), &f->label);
    case MDB_LBL_KIND_NET_REC:
    {
        auto* record = static_cast<MDB_net_rec_lbl_type*>(feature);
        // Two lookups in sequence: index to link id, then link id to label. Both results stay in
        // the record, so a repeated call with the same record skips them once the label is set.
        if (record->label == gcChoiceNone)
        {
            status = mdb_net2lnk_id(wa, record->index, &record->link_id);
            if (status == MDB_STATUS_SUCCESS)
                status = ChoiceLinkLabel(wa, record->link_id, false, &record->label);
        }
        f->label = record->label;
        f->type = 0;
        return status;
    }
    default:
        return MDB_STATUS_FAILURE;
    }
}

// Step 4: options the feature's type brings.
std::uint32_t ChoiceTypeOptions(std::uint8_t kind, const ChoiceFeature_t& f)
{
    const std::uint16_t t = f.type;
    if (kind == MDB_LBL_KIND_POINT)
    {
        if (t == 0x63)
            return MDB_LBL_ELEVATION;
        if (t == 0x62)
            return MDB_LBL_DEPTH;
        if (t == 0x65)
            return MDB_LBL_MARKED_DEPTH;
        if (t == 0x64 || t == 0x66)
            return MDB_LBL_MARKED_ELEVATION;
        return 0;
    }
    if (kind != MDB_LBL_KIND_LINE && kind != MDB_LBL_KIND_LINK)
        return 0;
    if ((t >= 0x20 && t <= 0x22) || (t == 0x49 && f.subtype <= 2))
        return MDB_LBL_ELEVATION;
    if ((t >= 0x23 && t <= 0x25) || (t == 0x49 && f.subtype >= 3 && f.subtype <= 5))
        return MDB_LBL_DEPTH;
    return 0;
}

// Step 6: the host's generic name of the feature's type; returns the text's code page.
std::uint16_t ChoiceGeneric(MDB_work_area_tag_type* wa, std::uint8_t kind, const ChoiceFeature_t& f,
                            char* text, std::uint32_t capacity, std::uint16_t code_page)
{
    std::uint8_t feature_class = 0;
    bool with_subtype = false;
    switch (kind)
    {
    case MDB_LBL_KIND_AREA:
        with_subtype = f.type >= 0x80;
        break;
    case MDB_LBL_KIND_LINE:
    case MDB_LBL_KIND_LINK:
    case MDB_LBL_KIND_NET_REC:
        feature_class = 2;
        // Below the limit the subtype is passed as 0: a line of type 0x10 loses its subtype, one
        // of type 0x49 keeps it.
        with_subtype = f.type >= 0x40;
        break;
    case MDB_LBL_KIND_POINT:
        feature_class = 4;
        with_subtype = true;
        break;
    default:
        return code_page;
    }
    return mdb_typ_get_generic_lbl(wa, feature_class, f.type, with_subtype ? f.subtype : 0, text,
                                   capacity);
}

// Step 7: the exit prefix of an exit point.
void ChoiceExitPrefix(char* text, std::uint32_t capacity, bool map_code_page)
{
    const char* prefix = mdb_get_icon_txt(32, false);
    if (!prefix)
        return;
    const auto prefix_length = static_cast<std::uint32_t>(std::strlen(prefix));
    const std::uint32_t length = ChoiceStrlen(text, capacity);
    // The check counts prefix, text and NUL together. When they do not fit, the text stays without
    // a prefix instead of being cut.
    if (prefix_length + length + 1 > capacity)
        return;
    // The ranges overlap, hence memmove; length + 1 moves the NUL along with the text.
    std::memmove(text + prefix_length, text, length + 1);
    std::memcpy(text, prefix, prefix_length);
    if (!map_code_page)
        return;
    // Trims trailing spaces, including those of the prefix itself when the label text is empty.
    // Text in another code page has already returned above.
    for (std::uint32_t end = prefix_length + length; end > 0 && text[end - 1] == ' '; --end)
        text[end - 1] = '\0';
}

// Step 8: the shortened labels of one map.
void ChoiceShorten(const MDB_work_area_tag_type* wa, std::uint32_t label, char* text)
{
    if (wa->id.map_id != gcChoiceShortenedMap ||
        std::find(std::begin(gcChoiceShortened), std::end(gcChoiceShortened), label) ==
            std::end(gcChoiceShortened))
        return;
    // Looks at the first 'C' alone and cuts when a colon follows four bytes later: "AB CDEF:1"
    // becomes "AB", as the byte before the 'C' turns into the NUL. The test c != text keeps c[-1]
    // inside the buffer.
    char* c = std::strchr(text, 0x43);
    if (c && c != text && std::strlen(c) > 4 && c[4] == ':')
        c[-1] = '\0';
}

// Cuts text to at most limit bytes without splitting a double-byte character.
void ChoiceCut(char* text, std::uint32_t limit, std::uint16_t code_page)
{
    std::uint32_t n = 0;
    while (text[n] && n < limit)
    {
        const std::uint32_t step =
            mdb_is_lead_byte(code_page, static_cast<std::uint8_t>(text[n])) ? 2 : 1;
        // A double-byte character that would straddle the limit is dropped whole. With limit 2, a
        // single byte followed by a double-byte character keeps just the first byte.
        if (n + step > limit)
            break;
        n += step;
    }
    text[n] = '\0';
}

// Appends " " and the direction of slot of the line's label, through put.
template <typename Put_t>
int ChoiceDirection(MDB_work_area_tag_type* wa, const MDB_uline_type* line, Put_t put)
{
    // Missing input and a failed header read both give 0, meaning nothing was appended; the text
    // is untouched then.
    if (!wa || !line || line->ual.label == gcChoiceNone || line->link_id == gcChoiceNone)
        return 0;
    MDB_ulnk_hdr_type h{};
    h.link_id = line->link_id;
    if (MDB_get_lnk_hdr(wa, &h, 0) != MDB_STATUS_SUCCESS)
        return 0;
    // The first slot with the line's label decides. Should its direction code have no string,
    // later slots are not tried.
    for (unsigned s = 0; s < 4; ++s)
        if (h.labels[s].label == line->ual.label)
        {
            const char* direction = mdb_drctn_str(h.nibbles[s]);
            return direction ? put(direction) : 0;
        }
    return 0;
}
} // namespace

// Codes run from 1 to 12 in three groups of four, so 4 gives "W" but 8 and 12 give "O". Zero and
// anything above 12 give a null pointer.
const char* mdb_drctn_str(std::uint8_t code)
{
    static constexpr const char* directions[] = {"N", "S", "E", "W", "N", "S",
                                                 "E", "O", "N", "S", "E", "O"};
    return code >= 1 && code <= 12 ? directions[code - 1] : nullptr;
}

// Returns 1 when a direction was added, else 0 with the text unchanged. An empty text never gets
// one.
int MDB_append_direction(MDB_work_area_tag_type* wa, const MDB_uline_type* line, char* text,
                         std::uint32_t capacity, std::uint16_t code_page)
{
    if (!text || !wa)
        return 0;
    if (code_page != wa->lbl.code_page)
        return mdb_append_direction_sys_cp(wa, line, text, capacity);
    const std::uint32_t length = ChoiceStrlen(text, capacity);
    // Turns away a tight buffer before the link header is read. It is stricter than the check
    // below: 5 bytes of text in a capacity of 8 are refused, although " N" and the NUL would just
    // fit.
    if (length == 0 || length + 4 > capacity)
        return 0;
    return ChoiceDirection(wa, line,
                           [&](const char* direction)
                           {
                               const auto add = static_cast<std::uint32_t>(std::strlen(direction));
                               if (length + 1 + add + 1 > capacity)
                                   return 0;
                               text[length] = ' ';
                               std::memcpy(text + length + 1, direction, add + 1);
                               return 1;
                           });
}

// Here the text length and all offsets are in bytes, while each appended character takes one
// system character width.
int mdb_append_direction_sys_cp(MDB_work_area_tag_type* wa, const MDB_uline_type* line, char* text,
                                std::uint32_t capacity)
{
    const std::uint32_t width = mdb_get_sys_char_wdth();
    if (!text || capacity < width)
        return 0;
    const std::uint32_t length = mdb_strlen_cp(text, mdb_syc_cp());
    if (length == 0 || length + 4 * width > capacity)
        return 0;
    return ChoiceDirection(
        wa, line,
        [&](const char* direction)
        {
            // The strings are ASCII: each byte is one system character.
            const auto add =
                static_cast<std::uint32_t>(std::min<std::size_t>(std::strlen(direction), 3));
            // Room for the space, the direction and the terminator: with width 2, length 10 and
            // "N" they go to offsets 10, 12 and 14, so 16 bytes are needed.
            if (length + (add + 2) * width > capacity)
                return 0;
            const auto put = [&](std::uint32_t at, wchar_t c)
            { std::memcpy(text + at, &c, sizeof c); };
            put(length, L' ');
            for (std::uint32_t i = 0; i < add; ++i)
                put(length + (1 + i) * width, static_cast<wchar_t>(direction[i]));
            put(length + (1 + add) * width, 0);
            return 1;
        });
}

// On success link_id moves to the link that holds the chosen name. On failure it keeps its value,
// label is all ones and slot is 0.
int mdb_get_local_name(MDB_work_area_tag_type* wa, std::uint32_t* link_id, std::uint32_t* label,
                       std::uint8_t* slot, bool follow_links, bool early_exit)
{
    if (!wa || !link_id || !label)
        return MDB_STATUS_FAILURE;
    *label = gcChoiceNone;
    if (slot)
        *slot = 0;
    const std::uint8_t language = MDB_get_language();
    ChoiceLocal_t chosen;
    std::uint32_t link = *link_id;
    // A road never has more links than its table holds: a loop of next links ends there.
    const std::uint64_t most =
        wa->net.road_shift > 31 ? 1 : (std::uint64_t{wa->net.road_size} >> wa->net.road_shift) + 1;
    for (std::uint64_t n = 0; link != gcChoiceNone && n < most; ++n)
    {
        MDB_ulnk_hdr_type h{};
        h.link_id = link;
        int status = MDB_get_lnk_hdr(wa, &h, 0);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const unsigned code = h.label_info & 7;
        for (std::uint8_t s = 0; s < 4 && h.labels[s].label != gcChoiceNone; ++s)
        {
            char text[gcChoiceLocalBytes];
            status = mdb_get_lbl_offset(wa, h.labels[s].label, text, sizeof text,
                                        MDB_LBL_MAP_CODE_PAGE | MDB_LBL_NO_ABBREVIATION, nullptr,
                                        nullptr);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // With early_exit, a shield in slot 0 wins at once, without regard to language or the
            // preference rules. This holds for each link visited, not just the first.
            if (early_exit && s == 0 && mdb_lbl_is_shield(text[0]))
            {
                chosen.Take(h.labels[s].label, s, link, true, true);
                break;
            }
            const bool preferred = ChoicePreferred(wa, text, s, code);
            // Language 0 accepts the language of every slot, so the first preferred name then ends
            // the search.
            const bool current = language == 0 || language == h.values[s];
            if (preferred && current)
            {
                chosen.Take(h.labels[s].label, s, link, true, true);
                break;
            }
            // Ranks the leftovers. A preferred name in another language beats any name that is not
            // preferred, even one in the current language; among the rest, a current one replaces
            // one that is not. On a tie the earlier slot stays.
            if (preferred ? !chosen.preferred
                          : !chosen.preferred && (!chosen.Chosen() || (current && !chosen.current)))
                chosen.Take(h.labels[s].label, s, link, preferred, current);
        }
        // The inner break leaves just the slot loop; this test ends the walk over links once
        // nothing better can be found.
        if (chosen.preferred && chosen.current)
            break;
        if (!follow_links || !h.adr_flag)
            break;
        mdb_uadr_hdr_type address{gcChoiceNone};
        status = mdb_seams().get_adr_hdr(wa, &h, &address, nullptr, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        link = address.next_link;
    }
    if (!chosen.Chosen())
        return MDB_STATUS_NOTHING;
    *label = chosen.label;
    if (slot)
        *slot = chosen.slot;
    *link_id = chosen.link;
    return MDB_STATUS_SUCCESS;
}

int mdb_pinfo2lbl_id(MDB_work_area_tag_type* wa, std::uint32_t index, std::uint32_t* label)
{
    if (!wa || !label)
        return MDB_STATUS_FAILURE;
    *label = gcChoiceNone;
    const MDB_lbl_block_type& lbl = wa->lbl;
    if (index == gcChoiceNone || lbl.point_info_shift > 31)
        return MDB_STATUS_NOTHING;
    // Widened to 64 bits before the shift, so a large index cannot wrap round and slip past the
    // size check: 0x10000000 shifted by 4 stays 0x100000000.
    const std::uint64_t relative = std::uint64_t{index} << lbl.point_info_shift;
    if (relative + 3 > lbl.point_info_tbl.size)
        return MDB_STATUS_NOTHING;
    std::uint8_t bytes[3];
    const int status = mdb_fread_at(lbl.lbl_file, lbl.point_info_tbl.offset + relative, bytes, 3);
    // Three bytes, low byte first, of which 22 bits are the label: 34 12 C0 reads as 0xC01234 and
    // gives 0x001234. After a failed read the label stays all ones.
    if (status == MDB_STATUS_SUCCESS)
        *label =
            (bytes[0] | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16) & 0x3FFFFF;
    return status;
}

int mdb_pcode2lbl_id(MDB_work_area_tag_type* wa, std::uint32_t index, std::uint32_t* label)
{
    if (!wa || !label)
        return MDB_STATUS_FAILURE;
    const MDB_tbl_desc_type& t = wa->lbl.postcode_tbl;
    *label = gcChoiceNone;
    // Index 0 means no postcode and yields label 0, which decodes to an empty text, so this is a
    // success and not a missing entry.
    if (index == 0)
    {
        *label = 0;
        return MDB_STATUS_SUCCESS;
    }
    // Records count from 1: index 3 with 3-byte records lies 6 bytes into the table. A record
    // shorter than 3 bytes cannot hold a label.
    if (index > t.count || t.rec_size < 3)
        return MDB_STATUS_NOTHING;
    std::uint8_t bytes[3];
    const int status =
        mdb_fread(wa->lbl.lbl_file,
                  static_cast<std::int32_t>(t.offset + std::uint64_t{index - 1} * t.rec_size),
                  bytes, 3, nullptr);
    if (status == MDB_STATUS_SUCCESS)
        *label =
            (bytes[0] | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16) & 0x3FFFFF;
    return status;
}

int MDB_get_lbl_id_ex(MDB_work_area_tag_type* wa, void* feature, std::uint8_t kind, char* text,
                      std::uint32_t capacity, std::uint32_t options,
                      MDB_lbl_extra_data_list_type* extra)
{
    if (!wa || !feature)
        return MDB_STATUS_FAILURE;
    // Without a text buffer the call still resolves the label and stores it in the feature. A
    // nonzero capacity is also what makes capacity - 1 valid at copy-out.
    const bool with_text = text && capacity != 0;
    if (with_text && (options & MDB_LBL_PHONETIC))
    {
        mdb_lbl_clear_sys_text(text, capacity);
        return MDB_STATUS_SUCCESS;
    }
    if (extra)
        extra->count = 0;
    ChoiceFeature_t f;
    int status = ChoiceResolve(wa, feature, kind, options, &f);
    if (!with_text || status != MDB_STATUS_SUCCESS)
    {
        if (with_text)
            mdb_lbl_clear_sys_text(text, capacity);
        return status;
    }

    // The work buffer: the caller's when it is long enough.
    char scratch[gcChoiceWorkSize];
    // A short caller buffer must not limit the decode, since abbreviating needs the longer text.
    // Capacity 20 works in the scratch buffer with room 152; capacity 300 works in place with room
    // 300.
    char* work = capacity >= gcChoiceWorkSize ? text : scratch;
    const std::uint32_t room = std::max(capacity, gcChoiceWorkSize);
    work[0] = '\0';
    options |= ChoiceTypeOptions(kind, f);
    std::uint16_t code_page = wa->lbl.code_page;
    // A failing decode leaves an empty text, and its status unless a generic name fills it.
    int decoded = MDB_STATUS_SUCCESS;
    // The map code page is forced here whatever the caller asked, because the steps below work on
    // that form; conversion waits until the end.
    if (!(f.contour && (options & MDB_LBL_ELEVATION)))
        decoded = mdb_get_lbl_offset(wa, f.label, work, room, options | MDB_LBL_MAP_CODE_PAGE,
                                     nullptr, extra);
    if (decoded != MDB_STATUS_SUCCESS)
        work[0] = '\0';
    // The second option is narrower than the first: it gives a generic name to lines of type 0x08
    // or 0x09 alone.
    if (work[0] == '\0' && ((options & MDB_LBL_GENERIC) ||
                            ((options & MDB_LBL_GENERIC_0809) && kind == MDB_LBL_KIND_LINE &&
                             (f.type == 0x08 || f.type == 0x09))))
    {
        code_page = ChoiceGeneric(wa, kind, f, work, room, code_page);
        if (work[0] != '\0')
            decoded = MDB_STATUS_SUCCESS;
    }
    // Computed after the generic name, which may have changed the code page.
    const bool map_code_page = code_page == wa->lbl.code_page;
    if (kind == MDB_LBL_KIND_POINT && f.type >= 0x20 && f.type <= 0x27 &&
        (options & (MDB_LBL_SHIELD_SPACE | MDB_LBL_PHONETIC)) == 0)
        ChoiceExitPrefix(work, room, map_code_page);
    ChoiceShorten(wa, f.label, work);
    if (options & MDB_LBL_TITLE_CASE)
        mdb_case_fltr(code_page, work, room);
    // Generic text in a system code page that differs from the map's gets no direction. The result
    // is ignored because a text without one is still complete.
    if ((options & MDB_LBL_DIRECTION) && kind == MDB_LBL_KIND_LINE &&
        (code_page != mdb_syc_cp() || mdb_syc_cp() == wa->lbl.code_page))
        static_cast<void>(MDB_append_direction(wa, static_cast<const MDB_uline_type*>(feature),
                                               work, room, code_page));
    // Replaces one byte by one byte in place, so the text cannot grow. It needs an open sort table
    // and map text, as the lookup takes single map bytes.
    if ((options & MDB_LBL_BASE_CHARS) && map_code_page && mdb_srt_is_open(&wa->srt_wa) &&
        (wa->srt_wa.flags >> 10 & 7) == 0)
        for (char* c = work; *c; ++c)
            *c = static_cast<char>(
                MDB_chr_get_base_char(&wa->srt_wa, static_cast<std::uint8_t>(*c)));

    // Copy-out.
    if (code_page == mdb_syc_cp())
    {
        if (work != text)
            std::memcpy(text, work, std::min(capacity, room));
        return decoded;
    }
    std::uint32_t length = ChoiceStrlen(work, room);
    if (length + 1 > capacity)
    {
        // Abbreviation gets the first try at making the text fit, and the cut then enforces the
        // limit. For a capacity of 10, at most 9 bytes and the NUL remain.
        if ((options & MDB_LBL_NO_ABBREVIATION) == 0)
            mdb_abbr_str(work, capacity);
        ChoiceCut(work, capacity - 1, code_page);
        length = ChoiceStrlen(work, room);
    }
    if (work != text)
        std::memcpy(text, work, length + 1);
    // Conversion comes last, since the abbreviation and the cut work on the bytes of code_page.
    if ((options & MDB_LBL_MAP_CODE_PAGE) == 0)
        mdb_cnvt_str_to_sys_frmt(text, capacity, code_page);
    // This can be a failure next to a text that is not empty: the exit prefix is added even when
    // the decode failed, and does not change the status.
    return decoded;
}
