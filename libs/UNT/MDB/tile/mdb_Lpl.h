#pragma once
// LPL point groups: many points along one road line packed into one extended point record of
// type byte 10 (a variable class field): name entries (label, position number, attributes),
// type bytes and a position stream read backwards from the group's end by the routing
// graph's point reader (the seams table). The extended point reader starts or skips a group
// and hands out its points one by one; the point-information reader reads a group point's
// phone, brand and further fields from its name entry and derives its house number from the
// address ranges of the road's NET links (the search code's readers, through the seams table).
// The layout choices are in docs/map-engine.md ("Point groups along roads"). Nothing is read
// past the group's stated end, which must lie inside the extended point section. Statuses: 0,
// 1 bad data, a missing argument or an exhausted group, 2 no memory or a text that does not
// fit, 3 nothing; host read statuses pass through.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_ClassFields.h"
#include "UNT/MDB/tile/mdb_PointInfo.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include <cstdint>

// LPL reference (a group point's info_offset): bits 0-16 the road line's index + 1 in the
// subdivision (0: not a group point), bits 17-24 the group's attribute byte.
constexpr std::uint32_t gcMdbLplLineBits = 0x1FFFF;
constexpr std::uint32_t gcMdbLplKindShift = 19;
constexpr std::uint32_t gcMdbLplLinkCount = 1u << 21;
constexpr std::uint32_t gcMdbLplExtraLabel = 1u << 22;
// Group points take the types 267 to 274 from their type bytes.
constexpr std::uint16_t gcMdbLplLastType = 274;

// Whether the point is a point of an LPL group.
inline bool mdb_is_lpl_pnt(const MDB_upnt_type* point)
{
    return point->info_offset != -1 && (point->info_offset & gcMdbLplLineBits) != 0;
}

// The decoded attributes of a group point's name entry; values meaning none are all ones.
struct lpl_name_attr_t
{
    // The house-number offset, or the label id of its text (not_offset set; all ones with
    // not_offset set: no house number).
    std::uint32_t house;
    std::uint8_t not_offset;
    // The label reference of the entry (read and not used).
    std::uint32_t label_ref;
    // Which of the road's labels names the street (0-3), links to step forward, the side
    // (0 or 1) whose address range applies.
    std::uint8_t kind;
    std::uint8_t link_count;
    // The entry's position number (0 without one).
    std::uint16_t number;
    std::uint8_t side;
    // The phone number (map code page) and the formatted one (system text).
    char phone[102];
    char phone_fmt[gcMdbPinfoPhoneFmtSize];
    std::uint32_t brand;
    std::uint32_t extra_label;
    // The extra data block: its type, bit phase (with bit 3 set) and byte position (0 none).
    std::uint8_t extra_type, extra_phase;
    std::uint32_t extra_pos;
    std::uint32_t extra_value;
    std::uint32_t hours_pos, hours_phase;
    std::uint32_t ext_flags;
};

// Starts the group of a type-10 record just read (point: its subtype, first position and
// wanted id; the cursor of the extended points stands on the record) whose data lies at
// group_pos in the RGN file, or skips it when the wanted record lies beyond its points
// (wa->aux.lpl.started clear, wa->aux.lpl.count its points). Started, the point is the group's
// first point. 1 for a bad group.
[[nodiscard]] int mdb_init_or_skip_lpl_traversal(MDB_work_area_tag_type* work_area,
                                                 MDB_upnt_type* point, MDB_aux_info_tag_type* aux,
                                                 std::uint32_t group_pos);
// The traversal's next point (label, type, position, name entry and LPL reference); 1 when the
// group is exhausted or its data overruns the group. After the last point the traversal ends.
[[nodiscard]] int mdb_get_nxt_lpl_pnt(MDB_work_area_tag_type* work_area, MDB_upnt_type* point);
// The point information of a group point: its address line (house number, street and unit
// part), city and postcode indexes, phone numbers, brand and further fields. Options as for
// MDB_get_pinfo_with_opts. 1 for a house-number offset on a link without address data or one
// that leaves its range's numbers.
[[nodiscard]] int mdb_get_lpl_epnt_info(MDB_work_area_tag_type* work_area,
                                        const MDB_upnt_type* point, MDB_upinfo_tag_type* info,
                                        std::uint32_t options);
// Decodes the name entry of a group point (point->ext_word, its LPL reference) and its
// attributes (get_name_attr); the phone formats are read too. 1 for an entry that runs past its
// end.
[[nodiscard]] int mdb_lpl_get_name_attr(MDB_work_area_tag_type* work_area,
                                        const MDB_upnt_type* point, lpl_name_attr_t* attributes);
// The brand id of a group point (all ones when absent); 1 without an output.
[[nodiscard]] int mdb_get_lpl_brand_id(MDB_work_area_tag_type* work_area,
                                       const MDB_upnt_type* point, std::uint32_t* brand);
