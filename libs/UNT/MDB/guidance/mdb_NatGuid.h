#pragma once
// Natural guidance: landmarks near a maneuver (restriction records of kind 27 of a routing
// node) with their label in the wanted language, their landmark type and the preposition of
// the map's preposition table in that language. Statuses: 0 found; 1 no preposition, a file
// that is not open, or damaged data (a field or list running outside its table or the file);
// 3 no entry in that language, or the end of a label list; any other value is a failing
// reader's, passed on. Nothing here allocates or throws.

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"

#include <cstdint>

// Latitude of a landmark without a position.
constexpr std::int32_t gcMdbNgNoLatitude = static_cast<std::int32_t>(0xBFFFFFFFu);
// The longest label list read: one entry per language code of up to 8 bits.
constexpr std::uint32_t gcMdbNgMaxLabels = 256;

struct MDB_rte_natural_guidance_input_info_type
{
    // The record's offset in the node block's restriction area, and the node.
    std::uint32_t restr_ofs;
    std::uint32_t nod_ref;
};

struct MDB_rte_natural_guidance_info_type
{
    std::uint32_t restr_ofs;
    std::uint32_t lbl_id;
    // The record's optional 32-bit value (-1 when absent) and its 32-bit value.
    std::uint32_t lm_value_a;
    std::uint32_t lm_value_b;
    // Bits 0-5 the record's flags bits 2-7, bit 6 bit 4 of its sub-kind, bit 12 set.
    std::uint16_t ng_flags;
    std::uint16_t prep_idx;
    std::uint8_t lm_type;
    scposn_type lm_posn;
};

struct MDB_rte_natural_guidance_preposition_type
{
    std::uint16_t prep_idx;
    std::uint8_t lang_code;
    std::uint8_t prep_aux;
    std::uint32_t text_id;
};

// A label list: the file, the list's offset and the bit widths of a label and a language.
struct MDB_rte_ng_lbl_context_type
{
    MDB_file_hndl_type file;
    std::uint32_t offset;
    std::uint8_t label_bits;
    std::uint8_t language_bits;
};

// One entry; the first entry carries no label (the landmark's own), given as all ones.
struct MDB_rte_ng_lbl_entry_type
{
    std::uint32_t label;
    std::uint8_t language;
};

struct MDB_rte_ng_lbl_iterator_type
{
    std::uint32_t count;
    mdb_fbitbuf_tag_type reader;
    std::uint8_t ended;
};

[[nodiscard]] int MDB_rte_get_natural_guidance_info(
    MDB_rte_nod_wa_type* nod_wa, MDB_work_area_tag_type* map_wa,
    const MDB_rte_natural_guidance_input_info_type* input, std::uint8_t language,
    MDB_rte_natural_guidance_preposition_type* prep, MDB_rte_natural_guidance_info_type* info);

// Replaces *label by the label of the list's first entry in the language (the first entry
// stands for *label itself); 0 also when none matches.
[[nodiscard]] int
mdb_rte_get_natural_guidance_preferred_lbl_id(MDB_file_hndl_type file, std::uint32_t offset,
                                              std::uint8_t language, std::uint8_t label_bits,
                                              std::uint8_t language_bits, std::uint32_t* label);
[[nodiscard]] int
mdb_rte_natural_guidance_pref_lbl_get_first(const MDB_rte_ng_lbl_context_type* context,
                                            MDB_rte_ng_lbl_entry_type* entry,
                                            MDB_rte_ng_lbl_iterator_type* iterator);
[[nodiscard]] int
mdb_rte_natural_guidance_pref_lbl_get_next(const MDB_rte_ng_lbl_context_type* context,
                                           MDB_rte_ng_lbl_entry_type* entry,
                                           MDB_rte_ng_lbl_iterator_type* iterator);

// The landmark type of the two kind bits: 0, 10, 2, 1.
void mdb_set_landmark_type(std::uint8_t* type, std::uint32_t kind);

[[nodiscard]] int
mdb_rte_get_natural_guidance_preposition(const MDB_ng_prep_tbl_type* table, std::uint16_t index,
                                         std::uint8_t language,
                                         MDB_rte_natural_guidance_preposition_type* prep);
