#include "UNT/MDB/route/mdb_RteOpenList.h"

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteProgress.h"
#include "UNT/MDB/route/mdb_RteTreap.h"

namespace
{
inline std::uint32_t OlistPriority(const RTE_olist_entry_tag* e)
{
    if ((e->flags & RTE_OFLAG_NO_ESTIMATE) != 0)
        return e->base.cost;
    const std::uint32_t f = e->base.cost + e->estimate;
    return f < e->base.cost ? 0xFFFFFFFFu : f;
}

// A function object rather than a function pointer, so that the treap's loops inline it.
struct OlistHigher_t
{
    bool operator()(const RTE_olist_entry_tag* a, const RTE_olist_entry_tag* b) const
    {
        return OlistPriority(a) < OlistPriority(b);
    }
};
constexpr OlistHigher_t OlistHigher{};
} // namespace

std::uint32_t rte_olist_priority(const RTE_olist_entry_tag* e)
{
    return OlistPriority(e);
}

RTE_seg_id_type rte_olist_key(const std::uint8_t* base, const RTE_olist_entry_tag* e)
{
    return rte_treap::KeyOf(base, &e->base);
}

void RTE_open_list_init(RTE_open_list_trp* list, std::uint8_t* base)
{
    list->base = base;
    list->root = 0;
}

bool RTE_open_list_is_empty(const RTE_open_list_trp* list)
{
    return list->root == 0;
}

RTE_olist_entry_tag* RTE_open_list_root(const RTE_open_list_trp* list)
{
    return rte_treap::At<RTE_olist_entry_tag>(list->base, list->root);
}

RTE_olist_entry_tag* RTE_open_list_insert(RTE_open_list_trp* list, RTE_olist_entry_tag* entry)
{
    return rte_treap::Insert(list->base, &list->root, entry, OlistHigher);
}

void RTE_open_list_propagate(RTE_open_list_trp* list, RTE_olist_entry_tag* entry)
{
    rte_treap::Propagate(list->base, &list->root, entry, OlistHigher);
}

void RTE_open_list_remove(RTE_open_list_trp* list, RTE_olist_entry_tag* entry)
{
    rte_treap::Remove(list->base, &list->root, entry, OlistHigher);
}

RTE_olist_entry_tag* RTE_open_list_search(const RTE_open_list_trp* list, const RTE_seg_id_type& key,
                                          std::uint8_t mode)
{
    return rte_treap::Search<RTE_olist_entry_tag>(list->base, list->root, key, mode);
}

RTE_olist_entry_tag* RTE_open_list_search_least(const RTE_open_list_trp* list)
{
    return rte_treap::Leftmost(list->base, RTE_open_list_root(list));
}

void RTE_open_list_init_iter(RTE_open_list_iter* it, const RTE_open_list_trp* list)
{
    it->list = list;
    it->cur = nullptr;
}

void RTE_open_list_start_iter_least(RTE_open_list_iter* it)
{
    it->cur = RTE_open_list_search_least(it->list);
}

void RTE_open_list_start_iter_node(RTE_open_list_iter* it, std::uint32_t nodeId)
{
    RTE_olist_entry_tag* e =
        RTE_open_list_search(it->list, {nodeId, 0, 0}, UTL_TRP_EQ | UTL_TRP_GT);
    it->cur = e != nullptr && e->base.node_id == nodeId ? e : nullptr;
}

RTE_olist_entry_tag* RTE_open_list_get_iter(const RTE_open_list_iter* it)
{
    return it->cur;
}

void RTE_open_list_incr_iter(RTE_open_list_iter* it)
{
    if (it->cur != nullptr)
        it->cur = rte_treap::Next(it->list->base, it->cur);
}

RTE_olist_entry_tag* rte_olist_find_first_node(const RTE_srch_wa_type* s, std::uint32_t nodeId)
{
    RTE_olist_entry_tag* e =
        RTE_open_list_search(&s->olist, {nodeId, 0, 0}, UTL_TRP_EQ | UTL_TRP_GT);
    return e != nullptr && e->base.node_id == nodeId ? e : nullptr;
}

RTE_olist_entry_tag* RTE_olist_add_entry(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                         RTE_olist_entry_tag* entry)
{
    std::uint8_t* base = s->olist.base;
    const RTE_seg_id_type key = rte_olist_key(base, entry);
    RTE_open_list_iter it;
    RTE_open_list_init_iter(&it, &s->olist);
    it.cur = rte_olist_find_first_node(s, entry->base.node_id);
    for (; it.cur != nullptr && it.cur->base.node_id == key.node_id; RTE_open_list_incr_iter(&it))
    {
        RTE_olist_entry_tag* r = it.cur;
        const RTE_seg_id_type rKey = rte_olist_key(base, r);
        const bool sameLink = key.adj_id != RTE_NO_ADJ && rKey.prev_node_id != key.prev_node_id &&
                              ((r->flags ^ entry->flags) & RTE_OFLAG_LINK_DIR) == 0 &&
                              rKey.adj_id == key.adj_id;
        if (rte_seg_id_compare(rKey, key) != 0 && !sameLink)
            continue;
        if (r->base.cost <= entry->base.cost)
        {
            (void)rte_log_list_marker(wa, RTE_LOG_OLIST_KEPT);
            (void)rte_log_olist_record(wa, r);
            return r;
        }
        RTE_open_list_remove(&s->olist, r);
        // The parent may have become a dead end: it moves up in its bucket.
        rte_update_parent_child_cnt(wa, s, &r->base);
        rte_unlink_child(base, &r->base);
        --s->olist_cnt;
        mdb_blk_heap_free(&wa->heap, r);
        break;
    }
    rte_link_child(base, &entry->base);
    RTE_open_list_insert(&s->olist, entry);
    (void)rte_log_olist_record(wa, entry);
    return entry;
}

int rte_add_bmap_jumps_to_open_list(RTE_wa_type* wa, RTE_srch_wa_type* s)
{
    std::uint8_t* base = s->olist.base;
    const bool report =
        wa->progress_cb != nullptr && (wa->cfg == nullptr || wa->cfg->quiet_progress == 0);
    const auto drop = [&](RTE_olist_entry_tag* label)
    {
        if (auto* parent =
                static_cast<RTE_list_entry_base_tag*>(rte_entry_at(base, label->base.parent)))
            rte_child_cnt_decr(parent);
        rte_unlink_child(base, &label->base);
        --s->olist_cnt;
        mdb_blk_heap_free(&wa->heap, label);
    };
    int stop = 0;
    s->jumps_released = 1;
    for (std::uint32_t i = 0; i < s->jump_cnt; ++i)
    {
        auto* label = static_cast<RTE_olist_entry_tag*>(rte_entry_at(base, s->jump_list[i]));
        s->jump_list[i] = 0;
        if (label == nullptr)
            continue;
        // After a cancel the labels still waiting belong to no list: they go.
        if (stop != 0)
        {
            drop(label);
            continue;
        }
        rte_unlink_child(base, &label->base);
        if (RTE_olist_add_entry(wa, s, label) != label)
            drop(label);
        else if (report)
            stop =
                rte_update_progress_with_olist_entry(wa->progress_cb, wa->cb_data, wa->progress, 0,
                                                     wa->map_cache, wa->node_id_shift, base, label);
    }
    s->jump_cnt = 0;
    return stop;
}

void release_olist_entries(RTE_wa_type* wa, RTE_srch_wa_type* s)
{
    std::uint8_t* base = s->olist.base;
    auto drop = [&](RTE_olist_entry_tag* e)
    {
        rte_unlink_child(base, &e->base);
        --s->olist_cnt;
        mdb_blk_heap_free(&wa->heap, e);
    };
    rte_treap::Clear<RTE_olist_entry_tag>(base, &s->olist.root, drop);
    for (std::uint32_t i = 0; i < s->jump_cnt; ++i)
    {
        if (auto* e = rte_treap::At<RTE_olist_entry_tag>(base, s->jump_list[i]))
            drop(e);
        s->jump_list[i] = 0;
    }
    s->jump_cnt = 0;
}
