#pragma once
// Guidance-segment attributes of a link between two of its nodes, and whether road signs stand
// on that stretch. Statuses: 0 success; any other value is a failing reader's.

#include <cstdint>

struct MDB_work_area_tag_type;
struct MDB_ulnk_hdr_type;

// All outputs start empty: no sign, indices 0xFFFF, attributes 0. idx_a / idx_b: the nodes'
// segment points on the link; attr_start / attr_end: the attributes (and-ed with mask) of the
// segment that starts at node_a's side and of the one that ends at node_b's side.
[[nodiscard]] int is_guidance_seg(MDB_work_area_tag_type* map, MDB_ulnk_hdr_type* link_hdr,
                                  std::uint32_t node_a, std::uint32_t node_b, std::uint8_t mask,
                                  std::uint8_t* has_sign, std::uint16_t* idx_a,
                                  std::uint16_t* idx_b, std::uint8_t* attr_start,
                                  std::uint8_t* attr_end);
// Reads the link's header, then attr_start of is_guidance_seg.
[[nodiscard]] int get_guidance_seg(MDB_work_area_tag_type* map, std::uint32_t node_a,
                                   std::uint32_t node_b, std::uint32_t link, std::uint8_t mask,
                                   std::uint8_t* attr);
