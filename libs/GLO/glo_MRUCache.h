#pragma once
// Most-recently-used caches of owned values by key. The owner looks a key up with FindImpl
// before it inserts it (inserting a cached key is a programming error); at capacity an
// insertion evicts the least recently used entry. PointerMRUCache_t keeps the value evicted
// last as a spare that allocateValue() hands out again, so a steady stream of misses
// allocates nothing; MRUCache_t deletes an evicted value at once.

#include "GLO/glo_Assert.h"

#include <cstddef>
#include <map>
#include <memory>
#include <utility>

namespace glo
{
// Removing policies: Removing(key, value) is called for each entry that clearWithRemoving()
// drops.
struct PointerMRURemovingNoOp_t
{
    template <class Key, class Value> static void Removing(const Key&, Value&) {}
};

struct MRURemovingNoOp_t
{
    template <class Key, class Value> static void Removing(const Key&, Value&) {}
};

namespace detail
{
// The map from key to node and the list of nodes by use, head the most recently used.
template <class Key, class Value> class MRUList_t
{
public:
    // Capacity: the number of entries kept, at least 1.
    explicit MRUList_t(std::size_t capacity) : mCapacity(capacity)
    {
        Assert(capacity >= 1, __FILE__, __LINE__);
    }
    MRUList_t(const MRUList_t&) = delete;
    MRUList_t& operator=(const MRUList_t&) = delete;

    std::size_t Capacity() const { return mCapacity; }
    std::size_t Count() const { return mNodes.size(); }

    // The value of the key, which becomes the most recently used; nullptr when not cached.
    Value* FindImpl(const Key& key)
    {
        const auto found = mNodes.find(key);
        if (found == mNodes.end())
            return nullptr;
        Node_t& node = found->second;
        if (&node != mHead)
        {
            Unlink(node);
            MakeHead(node);
        }
        return node.value.get();
    }

protected:
    // Adds the entry as the most recently used; gives the value as stored and, when the
    // cache was at capacity, the value of the least recently used entry, which left (its map
    // node is reused).
    std::pair<Value*, std::unique_ptr<Value>> Insert(const Key& key, std::unique_ptr<Value> value)
    {
        Assert(mNodes.find(key) == mNodes.end(), __FILE__, __LINE__);
        std::unique_ptr<Value> evicted;
        typename Map_t::iterator position;
        if (mNodes.size() == mCapacity)
        {
            Node_t& tail = *mTail;
            Unlink(tail);
            evicted = std::move(tail.value);
            auto handle = mNodes.extract(*tail.key);
            handle.key() = key;
            position = mNodes.insert(std::move(handle)).position;
        }
        else
            position = mNodes.try_emplace(key).first;
        Node_t& node = position->second;
        node.key = &position->first;
        node.value = std::move(value);
        MakeHead(node);
        return {node.value.get(), std::move(evicted)};
    }

    template <class Removing> void Clear(bool withRemoving)
    {
        if (withRemoving)
        {
            for (auto& [key, node] : mNodes)
                Removing::Removing(key, *node.value);
        }
        mNodes.clear();
        mHead = nullptr;
        mTail = nullptr;
    }

private:
    struct Node_t
    {
        const Key* key = nullptr;
        std::unique_ptr<Value> value;
        Node_t* newer = nullptr;
        Node_t* older = nullptr;
    };
    using Map_t = std::map<Key, Node_t>;

    void Unlink(Node_t& node)
    {
        (node.newer ? node.newer->older : mHead) = node.older;
        (node.older ? node.older->newer : mTail) = node.newer;
        node.newer = nullptr;
        node.older = nullptr;
    }

    void MakeHead(Node_t& node)
    {
        node.older = mHead;
        (mHead ? mHead->newer : mTail) = &node;
        mHead = &node;
    }

    std::size_t mCapacity;
    Map_t mNodes;
    Node_t* mHead = nullptr;
    Node_t* mTail = nullptr;
};
} // namespace detail

template <class Key, class Value, class Removing = PointerMRURemovingNoOp_t>
class PointerMRUCache_t : public detail::MRUList_t<Key, Value>
{
public:
    using detail::MRUList_t<Key, Value>::MRUList_t;

    // The cache takes the value; returns it as stored.
    Value* InsertImpl(const Key& key, std::unique_ptr<Value> value)
    {
        auto [inserted, evicted] = this->Insert(key, std::move(value));
        if (evicted)
            mSpare = std::move(evicted);
        return inserted;
    }

    // The spare when there is one (the cache then has none), else a new value.
    std::unique_ptr<Value> allocateValue()
    {
        return mSpare ? std::move(mSpare) : std::make_unique<Value>();
    }

    // Deletes every value and the spare.
    void clear()
    {
        this->template Clear<Removing>(false);
        mSpare.reset();
    }

    void clearWithRemoving()
    {
        this->template Clear<Removing>(true);
        mSpare.reset();
    }

private:
    std::unique_ptr<Value> mSpare;
};

template <class Key, class Value, class Removing = MRURemovingNoOp_t>
class MRUCache_t : public detail::MRUList_t<Key, Value>
{
public:
    using detail::MRUList_t<Key, Value>::MRUList_t;

    // The cache takes the value; returns it as stored.
    Value* InsertImpl(const Key& key, std::unique_ptr<Value> value)
    {
        return this->Insert(key, std::move(value)).first;
    }

    void clear() { this->template Clear<Removing>(false); }
};
} // namespace glo
