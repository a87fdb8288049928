/*
 * Gathers the guidance data of one landmark record at a routing node: label, type, position, flags
 * and preposition. MDB_rte_get_natural_guidance_info runs the steps in order: it loads the node
 * block, decodes the restriction record, walks the label list if the record has one, then looks up
 * the preposition. Label lists and the preposition table are bit-packed, so their fields are read
 * front to back through an mdb_fbitbuf reader, with widths taken from the map. A failing step ends
 * the work and its status goes to the caller.
 */
#include "UNT/MDB/guidance/mdb_NatGuid.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/graph/mdb_RteRestr.h"

namespace
{
int NatGuidBits(mdb_fbitbuf_tag_type* reader, std::uint32_t n, std::uint32_t* value)
{
    *value = 0;
    return mdb_fbitbuf_get_bits(reader, value, n);
}

// One entry of a label list; the first carries no label.
int NatGuidLblEntry(const MDB_rte_ng_lbl_context_type* c, MDB_rte_ng_lbl_entry_type* e,
                    MDB_rte_ng_lbl_iterator_type* it)
{
    // Tested before the count, so a list whose 256th entry carries the end bit ends normally
    // instead of counting as damaged.
    if (it->ended)
        return MDB_STATUS_NOTHING;
    // A list longer than there are languages is damaged (or runs on into other data).
    if (it->count >= gcMdbNgMaxLabels)
        return MDB_STATUS_FAILURE;
    std::uint32_t label = 0xFFFFFFFF, language = 0, end = 0;
    int status = MDB_STATUS_SUCCESS;
    // An entry is label, language, end bit. With 10 label bits and 5 language bits the first entry
    // takes 6 bits and later ones 16.
    if (it->count != 0)
        status = NatGuidBits(&it->reader, c->label_bits, &label);
    if (status == MDB_STATUS_SUCCESS)
        status = NatGuidBits(&it->reader, c->language_bits, &language);
    if (status == MDB_STATUS_SUCCESS)
        status = NatGuidBits(&it->reader, 1, &end);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    ++it->count;
    it->ended = static_cast<std::uint8_t>(end);
    e->label = label;
    e->language = static_cast<std::uint8_t>(language);
    return MDB_STATUS_SUCCESS;
}
} // namespace

void mdb_set_landmark_type(std::uint8_t* type, std::uint32_t kind)
{
    // Masking the kind keeps the index inside the table: 6 reads entry 2.
    static constexpr std::uint8_t kTypes[4] = {0, 10, 2, 1};
    if (type)
        *type = kTypes[kind & 3];
}

int mdb_rte_natural_guidance_pref_lbl_get_first(const MDB_rte_ng_lbl_context_type* c,
                                                MDB_rte_ng_lbl_entry_type* e,
                                                MDB_rte_ng_lbl_iterator_type* it)
{
    if (!c || !e || !it || !MDB_fopen_chk(c->file))
        return MDB_STATUS_FAILURE;
    // A label must fit 32 bits and a language 8, the sizes of the entry's fields.
    if (c->label_bits == 0 || c->label_bits > 32 || c->language_bits == 0 || c->language_bits > 8)
        return MDB_STATUS_FAILURE;
    *it = {};
    const int status = mdb_fbitbuf_init(c->file, c->offset, 0, &it->reader);
    return status != MDB_STATUS_SUCCESS ? status : NatGuidLblEntry(c, e, it);
}

// Carries on with an iterator that the first call filled, under the same context; the widths are
// not checked again here. Past the end bit it keeps returning MDB_STATUS_NOTHING.
int mdb_rte_natural_guidance_pref_lbl_get_next(const MDB_rte_ng_lbl_context_type* c,
                                               MDB_rte_ng_lbl_entry_type* e,
                                               MDB_rte_ng_lbl_iterator_type* it)
{
    if (!c || !e || !it || !MDB_fopen_chk(c->file))
        return MDB_STATUS_FAILURE;
    return NatGuidLblEntry(c, e, it);
}

int mdb_rte_get_natural_guidance_preferred_lbl_id(MDB_file_hndl_type file, std::uint32_t offset,
                                                  std::uint8_t language, std::uint8_t label_bits,
                                                  std::uint8_t language_bits, std::uint32_t* label)
{
    if (!label)
        return MDB_STATUS_FAILURE;
    const MDB_rte_ng_lbl_context_type c{file, offset, label_bits, language_bits};
    MDB_rte_ng_lbl_entry_type e{};
    MDB_rte_ng_lbl_iterator_type it{};
    int status = mdb_rte_natural_guidance_pref_lbl_get_first(&c, &e, &it);
    // With entries for language 5 and then language 7 labelled 300, asking for 7 stores 300, while
    // asking for 5 matches the first entry and leaves *label alone.
    for (; status == MDB_STATUS_SUCCESS;
         status = mdb_rte_natural_guidance_pref_lbl_get_next(&c, &e, &it))
        if (e.language == language)
        {
            // The first entry stands for the landmark's own label.
            if (it.count > 1)
                *label = e.label;
            return MDB_STATUS_SUCCESS;
        }
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

int mdb_rte_get_natural_guidance_preposition(const MDB_ng_prep_tbl_type* t, std::uint16_t index,
                                             std::uint8_t language,
                                             MDB_rte_natural_guidance_preposition_type* prep)
{
    if (!t || !prep)
        return MDB_STATUS_FAILURE;
    // Stored ahead of the checks, so the caller sees the index even when the lookup fails.
    prep->prep_idx = index;
    if (index == 0 || !MDB_fopen_chk(t->file))
        return MDB_STATUS_FAILURE;
    // Each width is packed as one less than its value, so a field of 9 means 10 bits and no width
    // can be 0. The language width is at most 8, which fits lang_code.
    const std::uint32_t w = t->widths;
    const std::uint32_t offset_bits = (w >> 4 & 31) + 1, count_bits = (w >> 9 & 7) + 1;
    const std::uint32_t text_bits = (w >> 12 & 31) + 1, language_bits = (w >> 22 & 7) + 1;
    const std::uint32_t aux_bits = (w >> 25 & 3) + 1;
    // The whole index record must lie within the index.
    const std::uint64_t bit = std::uint64_t{index - 1u} * t->record_bits;
    // Index 2 with 20-bit records starts at bit 20, that is byte 2, bit 4. With 16 offset bits and
    // 4 count bits it needs (20 + 20 + 7) / 8 = 5 bytes of index. The second test keeps the file
    // offset within 32 bits for the cast below.
    if ((bit + offset_bits + count_bits + 7) / 8 > t->index_size ||
        std::uint64_t{t->index_offset} + t->index_size > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    mdb_fbitbuf_tag_type reader{};
    std::uint32_t entries = 0, count = 0;
    int status = mdb_fbitbuf_init(t->file, static_cast<std::uint32_t>(t->index_offset + bit / 8),
                                  static_cast<std::uint32_t>(bit % 8), &reader);
    if (status == MDB_STATUS_SUCCESS)
        status = NatGuidBits(&reader, offset_bits, &entries);
    if (status == MDB_STATUS_SUCCESS)
        status = NatGuidBits(&reader, count_bits, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (count == 0)
        return MDB_STATUS_FAILURE;
    const std::uint64_t start = std::uint64_t{t->entry_offset} + entries;
    if (start > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    // The count field is at most 8 bits wide: the walk is bounded.
    if ((status = mdb_fbitbuf_init(t->file, static_cast<std::uint32_t>(start), 0, &reader)) !=
        MDB_STATUS_SUCCESS)
        return status;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint32_t text = 0, code = 0, aux = 0;
        if ((status = NatGuidBits(&reader, text_bits, &text)) != MDB_STATUS_SUCCESS ||
            (status = NatGuidBits(&reader, language_bits, &code)) != MDB_STATUS_SUCCESS ||
            (status = NatGuidBits(&reader, aux_bits, &aux)) != MDB_STATUS_SUCCESS)
            return status;
        // Filled for each entry before the language is compared, so after MDB_STATUS_NOTHING prep
        // holds the last entry read, not a match.
        prep->text_id = text;
        prep->lang_code = static_cast<std::uint8_t>(code);
        prep->prep_aux = static_cast<std::uint8_t>(aux);
        if (code == language)
            return MDB_STATUS_SUCCESS;
    }
    return MDB_STATUS_NOTHING;
}

int MDB_rte_get_natural_guidance_info(MDB_rte_nod_wa_type* nod_wa, MDB_work_area_tag_type* map_wa,
                                      const MDB_rte_natural_guidance_input_info_type* input,
                                      std::uint8_t language,
                                      MDB_rte_natural_guidance_preposition_type* prep,
                                      MDB_rte_natural_guidance_info_type* info)
{
    if (!nod_wa || !map_wa || !input || !prep || !info)
        return MDB_STATUS_FAILURE;
    *info = {};
    // Marks the position as absent until the record supplies one; a zeroed latitude would read as
    // the equator.
    info->lm_posn.lat = gcMdbNgNoLatitude;
    info->lm_posn.lon = 0;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type node{};
    node.node_id = input->nod_ref;
    int status = MDB_get_node_info(nod_wa, &block, &node);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rte_restriction_type r{};
    status =
        MDB_rte_get_restr(nod_wa, &block, &r, input->restr_ofs, nullptr, gcMdbRestrGuidanceKinds);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->restr_ofs = input->restr_ofs;
    info->lbl_id = static_cast<std::uint32_t>(r.landmark_label);
    if (r.landmark_list_pos >= 0)
    {
        // Both widths are again stored less one; the language width sits at bits 19-21 here, not
        // at 22-24 as in the preposition table.
        const std::uint32_t w = nod_wa->nod.ext_value30;
        status = mdb_rte_get_natural_guidance_preferred_lbl_id(
            nod_wa->nod.nod_file, static_cast<std::uint32_t>(r.landmark_list_pos), language,
            static_cast<std::uint8_t>((w >> 4 & 31) + 1),
            static_cast<std::uint8_t>((w >> 19 & 7) + 1), &info->lbl_id);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    info->prep_idx = r.landmark_type;
    info->lm_value_a = static_cast<std::uint32_t>(r.landmark_bits);
    info->lm_value_b = r.landmark_word;
    // Flags of 0xAD with sub-kind bit 4 set give 0x2B | 0x40 | 0x1000 = 0x106B; the two lowest
    // flag bits, here 1, select landmark type 10 below.
    info->ng_flags = static_cast<std::uint16_t>((r.landmark_flags >> 2 & 0x3F) |
                                                (r.sub >> 4 & 1) << 6 | 1u << 12);
    mdb_set_landmark_type(&info->lm_type, r.landmark_flags & 3);
    if (r.landmark_lat != gcMdbNgNoLatitude)
        info->lm_posn = {r.landmark_lat, r.landmark_lon};
    // info is complete by now and stays so when no preposition is found; the earlier returns leave
    // prep untouched.
    return mdb_rte_get_natural_guidance_preposition(&map_wa->ng_prep, info->prep_idx, language,
                                                    prep);
}
