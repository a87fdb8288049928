/*
 * Picks the adjacency that carries a road straight on through a node and returns 0 when the choice
 * is ambiguous. Both searches work in two passes: the first finds the candidate with the least
 * deviation from the travel direction, the second looks for a rival nearly as straight that spoils
 * it. Link classes come through a callback, which the MDB_ wrappers bind to the map's link records
 * by way of a caller-supplied scratch header. A failed class read ends the search with 0, just
 * like finding no continuation, and the output index is written only on success.
 */
#include "UNT/MDB/route/mdb_RteStraight.h"

#include "UNT/MDB/core/mdb_Status.h"

namespace
{
// Marks a missing link or node reference, and doubles as the "no answer yet" index in both
// searches.
constexpr std::uint32_t kStraightNone = 0xFFFFFFFFu;
constexpr std::uint8_t kStraightClass3 = 3;
// Bearings count 256 to the circle, so 32 is 45 degrees; a candidate at exactly 32 still
// qualifies.
constexpr std::uint32_t kStraightWindow = 32;
// Upper limit for rivals, 67.5 degrees, exclusive: one at 48 no longer competes, whatever the
// window width.
constexpr std::uint32_t kStraightNear = 48;

// |bearing - reference| folded into 0-128.
std::uint32_t StraightDeviation(std::uint8_t bearing, std::uint8_t reference)
{
    // The cast wraps the difference to one turn, so north needs no special case: bearing 10
    // against reference 250 gives -240, wrapped to 16, and the reverse gives 240, folded to 16.
    const std::uint32_t d = static_cast<std::uint8_t>(bearing - reference);
    return d > 128 ? 256 - d : d;
}

bool StraightForbidden(const MDB_adj_node_info_type& a, bool bidirectional)
{
    return (a.adj_flags >> (bidirectional ? 0 : 1) & 1) != 0;
}

std::uint8_t StraightLevel(const MDB_adj_node_info_type& a)
{
    return static_cast<std::uint8_t>(a.adj_flags >> 28 & 7);
}

// The class of a link through the road network.
struct StraightNet_t
{
    MDB_work_area_tag_type* map;
    MDB_ulnk_hdr_type* scratch;
};

int StraightNetClass(void* context, std::uint32_t link_ref, std::uint8_t* cls)
{
    auto* net = static_cast<StraightNet_t*>(context);
    if (!net->map || !net->scratch)
        return MDB_STATUS_FAILURE;
    *net->scratch = {};
    // The scratch header is cleared before the link is set, so whatever the caller kept in it is
    // lost with each class read.
    net->scratch->link_id = link_ref;
    int status = MDB_get_lnk_hdr(net->map, net->scratch, 0);
    MDB_lnk_rte_info_ex_wa_t info{};
    // Runs only once the header has been read; if that failed, info stays zeroed and the class
    // written is 0, so callers must check the status before using it.
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_get_lnk_rte_info_ex(net->map, net->scratch, &info);
    *cls = info.road_class;
    return status;
}
} // namespace

std::uint8_t mdb_rte_straight_adj(const MDB_adj_node_info_type* adjs, std::uint32_t count,
                                  std::uint32_t incoming, std::uint32_t width, bool bidirectional,
                                  bool keep_unresolved, mdb_rte_link_class_fn link_class,
                                  void* context, std::uint32_t* out)
{
    if (count == 0 || incoming >= count)
        return 0;
    const MDB_adj_node_info_type& in = adjs[incoming];
    std::uint8_t in_class = 0;
    if (link_class(context, in.link_ref, &in_class) != MDB_STATUS_SUCCESS)
        return 0;
    // The incoming bearing points from the node back along the road, so half a turn gives the
    // direction of travel: 200 + 128 wraps to 72.
    const auto reference = static_cast<std::uint8_t>(in.bearing + 128);
    const auto own = [&in](const MDB_adj_node_info_type& a)
    { return a.link_ref != kStraightNone && a.link_ref == in.link_ref; };
    // The class of an adjacency: the incoming road's without a link or on its link.
    const auto class_of = [&](const MDB_adj_node_info_type& a, std::uint8_t* cls) -> int
    {
        *cls = in_class;
        // No read is needed here, as the adjacency takes the class already fetched for the
        // incoming link.
        if (a.link_ref == kStraightNone || own(a))
            return MDB_STATUS_SUCCESS;
        return link_class(context, a.link_ref, cls);
    };
    std::uint32_t answer = kStraightNone, best = 128;
    std::uint8_t answer_level = 0;
    for (std::uint32_t j = 0; j < count; ++j)
    {
        const MDB_adj_node_info_type& a = adjs[j];
        if (j == incoming || (a.node_id == kStraightNone && !keep_unresolved) ||
            StraightForbidden(a, bidirectional))
            continue;
        const std::uint32_t d = StraightDeviation(a.bearing, reference);
        // An adjacency on the incoming link may replace a straighter candidate, but it must still
        // lie within the window. With just two adjacencies the window is waived, so a bend of 100
        // is still followed; ties keep the earlier candidate.
        if (!(d < best || own(a)) || (d > kStraightWindow && count != 2))
            continue;
        std::uint8_t cls = 0;
        if (class_of(a, &cls) != MDB_STATUS_SUCCESS)
            return 0;
        // One-way rule: a class 3 road can continue onto another class, but not the reverse.
        if (cls == kStraightClass3 && in_class != kStraightClass3)
            continue;
        answer = j;
        best = d;
        answer_level = own(a) ? StraightLevel(in) : StraightLevel(a);
        // Staying on the same link settles the choice, even if a later adjacency is straighter.
        if (own(a))
            break;
    }
    if (answer == kStraightNone)
        return 0;
    const bool answer_own = own(adjs[answer]);
    for (std::uint32_t k = 0; k < count; ++k)
    {
        const MDB_adj_node_info_type& a = adjs[k];
        if (k == incoming || k == answer || (a.adj_flags >> 1 & 1))
            continue;
        const std::uint32_t d = StraightDeviation(a.bearing, reference);
        // With best 10 and width 32, rivals up to 42 count; with best 30 the sum is 62, but the
        // limit of 48 cuts in first.
        if (d >= kStraightNear || d > best + width)
            continue;
        std::uint8_t cls = 0;
        if (class_of(a, &cls) != MDB_STATUS_SUCCESS)
            return 0;
        const std::uint8_t level = own(a) ? StraightLevel(in) : StraightLevel(a);
        // When the answer stays on the incoming link, a rival of lower level is tolerated.
        // Otherwise a rival of acceptable class refuses the answer whatever its level.
        if ((cls != kStraightClass3 || in_class == kStraightClass3) &&
            (level >= answer_level || !answer_own))
            return 0;
    }
    *out = answer;
    return 1;
}

std::uint8_t mdb_rte_transition_adj(const MDB_adj_node_info_type* adjs, std::uint32_t count,
                                    std::uint8_t in_level, std::uint8_t in_bearing,
                                    std::uint8_t in_class, bool bidirectional,
                                    mdb_rte_link_class_fn link_class, void* context,
                                    std::uint32_t* out)
{
    // The larger of the two level fields.
    const auto level_of = [](const MDB_adj_node_info_type& a)
    {
        const std::uint8_t l1 = a.adj_flags >> 11 & 7, l2 = a.adj_flags >> 28 & 7;
        return l1 > l2 ? l1 : l2;
    };
    std::uint32_t answer = kStraightNone, best = 128;
    std::uint8_t answer_level = 0;
    for (std::uint32_t j = 0; j < count; ++j)
    {
        const MDB_adj_node_info_type& a = adjs[j];
        if (a.link_ref == kStraightNone || a.node_id == kStraightNone ||
            StraightForbidden(a, bidirectional))
            continue;
        // Unlike the search above, the bearing is used without a half turn, so the caller must
        // pass the direction of travel into the node.
        const std::uint32_t d = StraightDeviation(a.bearing, in_bearing);
        if (d >= best || (d > kStraightWindow && count != 2))
            continue;
        std::uint8_t cls = 0;
        if (link_class(context, a.link_ref, &cls) != MDB_STATUS_SUCCESS)
            return 0;
        if (cls == kStraightClass3 && in_class != kStraightClass3)
            continue;
        answer = j;
        best = d;
        answer_level = level_of(a);
    }
    if (answer == kStraightNone)
        return 0;
    for (std::uint32_t k = 0; k < count; ++k)
    {
        const MDB_adj_node_info_type& a = adjs[k];
        if (k == answer || (a.adj_flags >> 1 & 1))
            continue;
        const std::uint32_t d = StraightDeviation(a.bearing, in_bearing);
        if (d >= kStraightNear || d > best + kStraightWindow)
            continue;
        // A rival without a link is judged with the incoming road's class and level, so it passes
        // the class test below and refuses the answer if in_level reaches the answer's level.
        std::uint8_t cls = in_class, level = in_level;
        if (a.link_ref != kStraightNone)
        {
            if (link_class(context, a.link_ref, &cls) != MDB_STATUS_SUCCESS)
                return 0;
            level = level_of(a);
        }
        // Level matters for any answer here, since no adjacency is known to be the incoming link:
        // against an answer of level 3, a rival of level 2 is ignored and one of level 3 refuses
        // it.
        if ((cls != kStraightClass3 || in_class == kStraightClass3) && level >= answer_level)
            return 0;
    }
    *out = answer;
    return 1;
}

std::uint8_t MDB_find_straight_adj_bidirectional(MDB_work_area_tag_type* map,
                                                 const MDB_adj_node_info_type* adjs,
                                                 std::uint32_t count, MDB_ulnk_hdr_type* scratch,
                                                 std::uint32_t incoming, std::uint32_t* out,
                                                 std::uint8_t keep_unresolved, std::uint32_t width,
                                                 std::uint8_t bidirectional)
{
    // The context can live on the stack because the search calls back only while it runs.
    StraightNet_t net{map, scratch};
    return mdb_rte_straight_adj(adjs, count, incoming, width, bidirectional != 0,
                                keep_unresolved != 0, StraightNetClass, &net, out);
}

std::uint8_t MDB_find_straight_adj(MDB_work_area_tag_type* map, const MDB_adj_node_info_type* adjs,
                                   std::uint32_t count, MDB_ulnk_hdr_type* scratch,
                                   std::uint32_t incoming, std::uint32_t* out,
                                   std::uint8_t keep_unresolved)
{
    return MDB_find_straight_adj_bidirectional(map, adjs, count, scratch, incoming, out,
                                               keep_unresolved, kStraightWindow, 0);
}

std::uint8_t MDB_map_transition_best_match_adj_ex(MDB_work_area_tag_type* map,
                                                  const MDB_adj_node_info_type* adjs,
                                                  std::uint32_t count, MDB_ulnk_hdr_type* scratch,
                                                  std::uint8_t in_level, std::uint8_t in_bearing,
                                                  std::uint8_t in_class, std::uint8_t bidirectional,
                                                  std::uint32_t* out)
{
    StraightNet_t net{map, scratch};
    return mdb_rte_transition_adj(adjs, count, in_level, in_bearing, in_class, bidirectional != 0,
                                  StraightNetClass, &net, out);
}
