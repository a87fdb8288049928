/*
 * Finds the next sign ahead on the road being driven and returns its exit, road and destination
 * texts. MDB_get_nxt_road_sign_along_road takes the nearest road, settles which end lies ahead and
 * lists the links at that junction. Leaving out the link driven on and the one straight on, it
 * searches the other branches for a sign standing on the current road before the junction. The
 * sign's labels are then sorted by kind into three buffers. The caller's MDB_rte_nxt_sign_sws_type
 * holds the working state, so one object serves one call at a time.
 */
#include "UNT/MDB/guidance/mdb_NextExit.h"

#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteStraight.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace
{
// The room of a text work buffer (a separator, a label).
constexpr std::uint32_t kNextExitStrSize = 151;
// Adjacencies asked for at the junction ahead.
constexpr std::uint8_t kNextExitAdjs = 6;
// The points read per line by the nearest-road search.
constexpr std::uint16_t kNextExitLinePoints = 0x101;

// Closes the routing node work area on every return.
struct NextExitNodWa_t
{
    MDB_rte_nod_wa_type* wa = nullptr;
    // The guard is set up only after a successful open, so a failed open closes nothing.
    ~NextExitNodWa_t()
    {
        if (wa)
            MDB_close_rte_nod_work_area(wa);
    }
};

// The first sign of the branch that stands on the current road before the junction.
int NextExitBranchSign(MDB_rte_nxt_sign_sws_type* s, const MDB_adj_node_info_type& branch,
                       std::uint32_t ahead, std::uint16_t ia, std::uint16_t ib, bool* found)
{
    MDB_work_area_tag_type* wa = s->wa;
    *found = false;
    std::uint16_t from = 0, to = 0;
    int status = get_node_index(wa, &s->nod_wa, ahead, branch.link_ref, &s->lnk_hdr, &from);
    if (status == MDB_STATUS_SUCCESS)
        status = get_node_index(wa, &s->nod_wa, branch.node_id, branch.link_ref, &s->lnk_hdr, &to);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->sign = {};
    s->sign.lnk_id = branch.link_ref;
    s->sign.strt_ndx = from;
    s->sign.end_ndx = to;
    // Stops at the first match and leaves it in s->sign, where the caller reads it; a walk that
    // ends otherwise still returns success, with *found false.
    for (int st = MDB_get_1st_road_sign(wa, &s->sign); st == MDB_STATUS_SUCCESS;
         st = MDB_get_nxt_road_sign(wa, &s->sign))
    {
        // ia is the junction's point index on the current road, ib that of the node behind.
        // Driving up from ib 2 to ia 9, a sign at 8 counts and one at 9 does not; driving down
        // from 10 to 4, those at 4 and above count.
        const MDB_rte_sign_loc_type& loc = s->sign.loc;
        if (loc.dest_lnk_id != s->nrst.lnk_id)
            continue;
        // Before the junction in the direction of travel.
        if (ib < ia ? loc.dest_ndx < ia : loc.dest_ndx >= ia)
        {
            *found = true;
            break;
        }
    }
    return MDB_STATUS_SUCCESS;
}

// Clears four bytes, one wide character as the separator copy below counts them, so a buffer needs
// at least that much room whatever length is passed.
void NextExitClear(void* buf)
{
    if (buf)
        std::memset(buf, 0, 4);
}
} // namespace

int get_node_index(MDB_work_area_tag_type* wa, MDB_rte_nod_wa_type* nod_wa, std::uint32_t node,
                   std::uint32_t link, MDB_ulnk_hdr_type* hdr, std::uint16_t* index)
{
    if (!wa || !nod_wa || !hdr || !index)
        return MDB_STATUS_FAILURE;
    int status = MDB_STATUS_SUCCESS;
    // The node and link come from nod_wa's map, so wa is switched to that map and stays there
    // after the return. A header read from the former map is then void, which the id of all ones
    // marks.
    if (wa->id.map_id != nod_wa->map_id)
    {
        MDB_close(wa);
        status = MDB_open(wa, nod_wa->name, nullptr, nod_wa->user_handle);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        MDB_set_rsltn(wa, 24, 0);
        hdr->link_id = 0xFFFFFFFF;
    }
    // hdr works as a one-link cache: a second query on the same link skips the read. The id goes
    // in first, since the read takes the link from it, and is withdrawn on failure so that a
    // half-filled header is not reused.
    if (hdr->link_id != link)
    {
        hdr->link_id = link;
        if ((status = MDB_get_lnk_hdr(wa, hdr, 0)) != MDB_STATUS_SUCCESS)
        {
            hdr->link_id = 0xFFFFFFFF;
            return status;
        }
    }
    return MDB_get_node_segpoint_idx(wa, node, hdr, index, nullptr);
}

// Puts text behind what buf holds with the separator between them, or text alone into an empty
// buf. A non-empty buf stays as it is if the separator is null or empty or leaves no room for
// text.
void append_str(MDB_work_area_tag_type* wa, char* buf, std::uint32_t len, const char* text,
                const char* separator)
{
    if (!wa || !buf || !text)
        return;
    const std::uint32_t used = std::min(mdb_chr_strbytes(&wa->srt_wa, buf, len), len);
    std::uint32_t room = len - used;
    char* at = buf + used;
    if (buf[0] != 0)
    {
        const std::size_t sep = separator ? std::strlen(separator) : 0;
        if (sep == 0 || room <= sep)
            return;
        std::memcpy(at, separator, sep);
        at += sep;
        room -= static_cast<std::uint32_t>(sep);
    }
    if (room == 0)
        return;
    const std::size_t n = std::min<std::size_t>(room, std::strlen(text));
    std::memcpy(at, text, n);
    at[n] = 0;
}

std::uint8_t mdb_get_road_sign_condensed_strs(MDB_work_area_tag_type* wa,
                                              const mdb_road_sign_str_data_type* records,
                                              std::uint32_t n, char* exitBuf, std::uint32_t exitLen,
                                              char* roadBuf, std::uint32_t roadLen, char* destBuf,
                                              std::uint32_t destLen, const char* separator)
{
    if (!wa || !records || !exitBuf || !roadBuf || !destBuf)
        return 0;
    // Record order matters: after a kind 6, kinds 2 and 3 no longer reach the road text, and after
    // a kind of 7 or more, neither does 6. Kinds 2, 6, 3, 7, 6 thus keep the first, second and
    // fourth; text already added is not taken back.
    bool seen6 = false, seen7 = false;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const char* text = records[i].str;
        switch (records[i].lbl_kind)
        {
        case 0:
        case 1:
            append_str(wa, exitBuf, exitLen, text, separator);
            break;
        case 2:
        case 3:
            if (!seen6 && !seen7)
                append_str(wa, roadBuf, roadLen, text, separator);
            break;
        case 4:
        case 5:
            append_str(wa, destBuf, destLen, text, separator);
            break;
        case 6:
            if (!seen7)
                append_str(wa, roadBuf, roadLen, text, separator);
            seen6 = true;
            break;
        default:
            append_str(wa, roadBuf, roadLen, text, separator);
            seen7 = true;
            break;
        }
    }
    // Conversion waits until all texts are joined, as append_str works in the map's code page. The
    // chain stops at the first failure, leaving the buffers after it unconverted.
    const std::uint16_t cp = wa->lbl.code_page;
    const bool ok = mdb_cnvt_str_to_sys_frmt(destBuf, destLen, cp) == 1 &&
                    mdb_cnvt_str_to_sys_frmt(roadBuf, roadLen, cp) == 1 &&
                    mdb_cnvt_str_to_sys_frmt(exitBuf, exitLen, cp) == 1;
    return ok ? 1 : 0;
}

std::uint8_t mdb_get_all_road_sign_strs(MDB_rte_nxt_sign_sws_type* s, std::uint8_t count,
                                        mdb_road_sign_str_data_type* records, std::uint32_t* n)
{
    if (!s || !records || !n || count == 0)
        return 0;
    *n = 0;
    const std::uint8_t labels = std::min<std::uint8_t>(count, std::size(s->sign_lbls));
    for (std::uint8_t k = 0; k < labels; ++k)
    {
        // One unreadable or empty label gives up the whole sign; *n then tells how many records
        // were filled before it.
        mdb_road_sign_str_data_type& r = records[k];
        if (MDB_get_road_sign_label_ex(s->wa, s->sign_lbls[k], r.str, kNextExitStrSize, 0, 0,
                                       &r.lbl_extra) != MDB_STATUS_SUCCESS ||
            r.str[0] == 0)
            return 0;
        r.lbl_kind = mdb_road_sign_lbl_kind(s->sign_lbls[k]);
        ++*n;
    }
    return 1;
}

std::uint8_t mdb_get_road_sign_strs(MDB_rte_nxt_sign_sws_type* s, char* exitBuf,
                                    std::uint32_t exitLen, char* roadBuf, std::uint32_t roadLen,
                                    char* destBuf, std::uint32_t destLen, const char* separator,
                                    std::uint8_t count)
{
    // Sized like sign_lbls, the cap that the call below puts on count.
    mdb_road_sign_str_data_type records[std::size(MDB_rte_nxt_sign_sws_type{}.sign_lbls)];
    std::uint32_t n = 0;
    if (!mdb_get_all_road_sign_strs(s, count, records, &n))
        return 0;
    return mdb_get_road_sign_condensed_strs(s->wa, records, n, exitBuf, exitLen, roadBuf, roadLen,
                                            destBuf, destLen, separator);
}

int MDB_get_nxt_road_sign_along_road(MDB_rte_nxt_sign_sws_type* s, void* exitBuf,
                                     std::uint32_t exitLen, void* roadBuf, std::uint32_t roadLen,
                                     void* destBuf, std::uint32_t destLen, const void* separator,
                                     std::uint8_t* isRamp)
{
    // Done before the arguments are checked, so an early return leaves empty texts and not those
    // of a previous call.
    NextExitClear(exitBuf);
    NextExitClear(roadBuf);
    NextExitClear(destBuf);
    if (isRamp)
        *isRamp = 0;
    if (!s || !s->wa || !exitBuf || !roadBuf || !destBuf || !separator || !isRamp)
        return 0;
    MDB_work_area_tag_type* wa = s->wa;
    // The separator in the map's code page.
    char sep[kNextExitStrSize] = {};
    const auto* wide = static_cast<const wchar_t*>(separator);
    // 151 / 4 - 1 allows 36 characters of four bytes; behind those 144 bytes the zeros of the
    // initialiser end the string.
    const std::size_t chars = std::min<std::size_t>(std::wcslen(wide), sizeof sep / 4 - 1);
    std::memcpy(sep, wide, chars * 4);
    mdb_cnvt_str_from_sys_frmt(sep, sizeof sep, wa->lbl.code_page);

    // The nearest road, through the engine's table (the route-end search by default).
    if (mdb_seams().nxt_sign_nrst(wa, s->strt_info, s->line, kNextExitLinePoints, &s->nrst,
                                  &s->goal) != MDB_STATUS_SUCCESS)
        return 0;
    std::uint32_t ahead = 0, behind = 0;
    // Flag bits 1 and 2 tell which end is being driven to: flags of 2 put node1 ahead, flags of 4
    // node2. With both or neither set the direction is open and no sign is sought.
    const bool to1 = s->goal.flags >> 1 & 1, to2 = s->goal.flags >> 2 & 1;
    if (to1 == to2)
        return 0;
    ahead = to1 ? s->goal.node1 : s->goal.node2;
    behind = to1 ? s->goal.node2 : s->goal.node1;

    s->nod_wa = MDB_rte_nod_wa_type{wa};
    if (mdb_seams().open_rte_nod_work_area(wa, &s->nod_wa) != MDB_STATUS_SUCCESS)
        return 0;
    NextExitNodWa_t closer{&s->nod_wa};
    std::uint16_t count = 0;
    // Fewer than three links cannot hold the road driven on, the way straight on and a branch.
    if (mdb_seams().get_node_adj_list(&s->nod_wa, ahead, s->adj, kNextExitAdjs, &count, nullptr,
                                      0xFFFFFFFF, 0) != MDB_STATUS_SUCCESS ||
        count < 3)
        return 0;
    count = std::min<std::uint16_t>(count, kNextExitAdjs);
    // A value of count means not found. Node and link must both match, as two links may join the
    // same pair of nodes.
    std::uint32_t incoming = count;
    for (std::uint32_t i = 0; i < count && incoming == count; ++i)
        if (s->adj[i].node_id == behind && s->adj[i].link_ref == s->nrst.lnk_id)
            incoming = i;
    if (incoming == count)
        return 0;
    s->lnk_hdr = {};
    s->lnk_hdr.link_id = 0xFFFFFFFF;
    std::uint32_t straight = 0;
    if (!MDB_find_straight_adj(wa, s->adj, count, &s->lnk_hdr, incoming, &straight, 0))
        return 0;
    // The search above was handed this header, so it is marked empty again before get_node_index
    // relies on its id.
    s->lnk_hdr.link_id = 0xFFFFFFFF;

    bool found = false;
    for (std::uint32_t i = 0; i < count && !found; ++i)
    {
        if (i == incoming || i == straight || !MDB_is_link_road_sign_dest(wa, s->adj[i].link_ref))
            continue;
        std::uint16_t ia = 0, ib = 0;
        if (get_node_index(wa, &s->nod_wa, ahead, s->nrst.lnk_id, &s->lnk_hdr, &ia) !=
                MDB_STATUS_SUCCESS ||
            get_node_index(wa, &s->nod_wa, behind, s->nrst.lnk_id, &s->lnk_hdr, &ib) !=
                MDB_STATUS_SUCCESS ||
            NextExitBranchSign(s, s->adj[i], ahead, ia, ib, &found) != MDB_STATUS_SUCCESS)
            return 0;
    }
    if (!found)
        return 0;
    std::uint8_t n = 0;
    if (MDB_get_road_sign_text(wa, &s->sign.loc, s->sign_lbls, 20, &n) != MDB_STATUS_SUCCESS ||
        n == 0)
        return 0;
    MDB_ulnk_hdr_type branch{};
    branch.link_id = s->sign.loc.lnk_id;
    std::uint8_t road_class = 0, speed = 0, kind = 0, both = 0, special = 0;
    // If either read fails, *isRamp stays 0 and the texts are still fetched.
    if (MDB_get_lnk_hdr(wa, &branch, 0) == MDB_STATUS_SUCCESS &&
        MDB_get_lnk_rte_info(wa, &branch, &road_class, &speed, &kind, &both, &special) ==
            MDB_STATUS_SUCCESS &&
        kind == 3)
        *isRamp = 1;
    // *isRamp may already be 1 when this returns 0, so it counts only together with a result of 1.
    return mdb_get_road_sign_strs(s, static_cast<char*>(exitBuf), exitLen,
                                  static_cast<char*>(roadBuf), roadLen, static_cast<char*>(destBuf),
                                  destLen, sep, n);
}
