#pragma once
// Guttman's R-tree with the quadratic split on rectangles of signed 32-bit coordinates in two
// dimensions, 4 to 8 branches per node. A leaf entry pairs a rectangle with a copy of a data
// value; values are compared with == on removal. Choices between branches compare a spherical
// measure (the squared half-diagonal times a factor), never the plain area.

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace geo
{
// Tells on standard output that a subtree met on the way down to its first value was empty,
// which a tree kept by the rules never holds.
void WarnBranchMismatch();

template <class Data> class RTree
{
public:
    static constexpr int gcMaxNodes = 8;
    static constexpr int gcMinNodes = 4;

    // Dimension 0 then dimension 1; a rectangle may be a point.
    struct Rect
    {
        std::array<std::int32_t, 2> min{};
        std::array<std::int32_t, 2> max{};

        bool operator==(const Rect&) const = default;
    };

    RTree() : mRoot(NewLeaf()) {}
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    void Insert(const Rect& rect, const Data& data);
    // Takes out the first leaf entry holding an equal value below the branches that overlap
    // the rectangle; a value not found changes nothing.
    void Remove(const Rect& rect, const Data& data);
    // Calls callback(data) for each entry whose rectangle overlaps the given one (touching
    // counts) in depth-first order, until it returns false; returns the number reported.
    template <class Callback> int Search(const Rect& rect, Callback&& callback) const;
    // Back to a single empty leaf.
    void RemoveAll() { mRoot = NewLeaf(); }

    // Every value, except that a subtree small (within the distance) in at least one
    // dimension gives only its first value.
    std::list<Data> ValuesFilteredByMinDist(std::int32_t minDist) const;
    // The values of each largest subtree below an internal node that is small in both
    // dimensions, one group per subtree; other values are in no group.
    std::list<std::list<Data>> ValuesGroupedByMinDist(std::int32_t minDist) const;

private:
    struct Node;

    // The child is used in internal nodes, the data in leaves.
    struct Branch
    {
        Rect rect;
        std::unique_ptr<Node> child;
        Data data{};
    };

    // The branches lie by field: choosing a branch on the way down reads only the rectangles,
    // which fill two cache lines.
    struct Node
    {
        int count = 0;
        // 0 for a leaf; -1 while a split empties the node.
        int level = -1;
        std::array<Rect, gcMaxNodes> rect;
        std::array<std::unique_ptr<Node>, gcMaxNodes> child;
        std::array<Data, gcMaxNodes> data{};

        bool IsLeaf() const { return level == 0; }
        Branch Take(int i) { return Branch{rect[i], std::move(child[i]), std::move(data[i])}; }
        void Put(int i, Branch&& branch)
        {
            rect[i] = branch.rect;
            child[i] = std::move(branch.child);
            data[i] = std::move(branch.data);
        }
    };

    // The working state of one split: 8 branches plus the extra one.
    struct PartitionVars
    {
        static constexpr int gcTotal = gcMaxNodes + 1;

        std::array<int, gcTotal> group{};
        std::array<bool, gcTotal> taken{};
        std::array<int, 2> count{};
        std::array<Rect, 2> cover{};
        std::array<double, 2> area{};
        std::array<Branch, gcTotal> buffer;
        Rect coverAll;
        double coverAllArea = 0;
    };

    static std::unique_ptr<Node> NewLeaf()
    {
        auto leaf = std::make_unique<Node>();
        leaf->level = 0;
        return leaf;
    }

    double Measure(const Rect& rect) const;
    static Rect CombineRect(const Rect& a, const Rect& b)
    {
        Rect combined;
        for (int d = 0; d < 2; ++d)
        {
            combined.min[d] = std::min(a.min[d], b.min[d]);
            combined.max[d] = std::max(a.max[d], b.max[d]);
        }
        return combined;
    }
    static bool Overlap(const Rect& a, const Rect& b);
    static Rect NodeCover(const Node& node);
    static std::int64_t Extent(const Rect& rect, int dimension)
    {
        return std::int64_t(rect.max[dimension]) - rect.min[dimension];
    }

    void InsertRect(Branch&& branch, int level);
    bool InsertRectRec(Branch&& branch, Node& node, std::unique_ptr<Node>& newNode, int level);
    int PickBranch(const Rect& rect, const Node& node) const;
    bool AddBranch(Branch&& branch, Node& node, std::unique_ptr<Node>& newNode);
    void SplitNode(Node& node, Branch&& branch, std::unique_ptr<Node>& newNode);
    void GetBranches(Node& node, Branch&& branch, PartitionVars& parVars) const;
    void ChoosePartition(PartitionVars& parVars) const;
    void PickSeeds(PartitionVars& parVars) const;
    void Classify(int index, int group, PartitionVars& parVars) const;
    void LoadNodes(Node& node, Node& newNode, PartitionVars& parVars);
    static void DisconnectBranch(Node& node, int index);

    bool RemoveRectRec(const Rect& rect, const Data& data, Node& node,
                       std::vector<std::unique_ptr<Node>>& removed);
    template <class Callback>
    bool SearchRec(const Node& node, const Rect& rect, Callback& callback, int& hits) const;

    void ValuesFilteredByMinDistHelper(const Node& node, int index, std::int32_t minDist,
                                       std::list<Data>& values) const;
    void ValuesGroupedByMinDistHelper(const Node& node, int index, std::int32_t minDist,
                                      std::list<std::list<Data>>& groups) const;
    static void AddAllLeafData(const Node& node, std::list<Data>& values);

    std::unique_ptr<Node> mRoot;
    // The single-precision pi widened to double.
    double mUnitSphereFactor = 3.1415929794311523;
};

template <class Data> double RTree<Data>::Measure(const Rect& rect) const
{
    double sum = 0;
    for (int d = 0; d < 2; ++d)
    {
        const double extent = double(rect.max[d]) - double(rect.min[d]);
        sum += extent * extent;
    }
    return sum * 0.25 * mUnitSphereFactor;
}

template <class Data> bool RTree<Data>::Overlap(const Rect& a, const Rect& b)
{
    for (int d = 0; d < 2; ++d)
    {
        if (a.min[d] > b.max[d] || b.min[d] > a.max[d])
            return false;
    }
    return true;
}

template <class Data> typename RTree<Data>::Rect RTree<Data>::NodeCover(const Node& node)
{
    if (node.count == 0)
        return Rect();
    Rect cover = node.rect[0];
    for (int i = 1; i < node.count; ++i)
        cover = CombineRect(cover, node.rect[i]);
    return cover;
}

template <class Data> void RTree<Data>::Insert(const Rect& rect, const Data& data)
{
    Branch branch;
    branch.rect = rect;
    branch.data = data;
    InsertRect(std::move(branch), 0);
}

// A branch at level 0 carries a data value, above it a whole subtree.
template <class Data> void RTree<Data>::InsertRect(Branch&& branch, int level)
{
    std::unique_ptr<Node> newNode;
    if (!InsertRectRec(std::move(branch), *mRoot, newNode, level))
        return;
    // The root was split: grow the tree by one level.
    auto newRoot = std::make_unique<Node>();
    newRoot->level = mRoot->level + 1;
    std::unique_ptr<Node> unused;
    Branch oldRootBranch;
    oldRootBranch.rect = NodeCover(*mRoot);
    oldRootBranch.child = std::move(mRoot);
    AddBranch(std::move(oldRootBranch), *newRoot, unused);
    Branch siblingBranch;
    siblingBranch.rect = NodeCover(*newNode);
    siblingBranch.child = std::move(newNode);
    AddBranch(std::move(siblingBranch), *newRoot, unused);
    mRoot = std::move(newRoot);
}

template <class Data>
bool RTree<Data>::InsertRectRec(Branch&& branch, Node& node, std::unique_ptr<Node>& newNode,
                                int level)
{
    if (node.level > level)
    {
        const int index = PickBranch(branch.rect, node);
        Node& chosen = *node.child[index];
        const Rect rect = branch.rect;
        std::unique_ptr<Node> otherNode;
        if (!InsertRectRec(std::move(branch), chosen, otherNode, level))
        {
            node.rect[index] = CombineRect(rect, node.rect[index]);
            return false;
        }
        node.rect[index] = NodeCover(chosen);
        Branch sibling;
        sibling.rect = NodeCover(*otherNode);
        sibling.child = std::move(otherNode);
        return AddBranch(std::move(sibling), node, newNode);
    }
    if (node.level == level)
        return AddBranch(std::move(branch), node, newNode);
    return false;
}

// The branch needing the least growth; on a tie the one with the smaller measure.
template <class Data> int RTree<Data>::PickBranch(const Rect& rect, const Node& node) const
{
    int best = 0;
    double bestIncrease = 0;
    double bestArea = 0;
    for (int i = 0; i < node.count; ++i)
    {
        const Rect& current = node.rect[i];
        const double area = Measure(current);
        const double increase = Measure(CombineRect(rect, current)) - area;
        if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea))
        {
            best = i;
            bestIncrease = increase;
            bestArea = area;
        }
    }
    return best;
}

template <class Data>
bool RTree<Data>::AddBranch(Branch&& branch, Node& node, std::unique_ptr<Node>& newNode)
{
    if (node.count < gcMaxNodes)
    {
        node.Put(node.count++, std::move(branch));
        return false;
    }
    SplitNode(node, std::move(branch), newNode);
    return true;
}

template <class Data>
void RTree<Data>::SplitNode(Node& node, Branch&& branch, std::unique_ptr<Node>& newNode)
{
    const int level = node.level;
    PartitionVars parVars;
    GetBranches(node, std::move(branch), parVars);
    ChoosePartition(parVars);
    newNode = std::make_unique<Node>();
    node.level = level;
    newNode->level = level;
    LoadNodes(node, *newNode, parVars);
}

template <class Data>
void RTree<Data>::GetBranches(Node& node, Branch&& branch, PartitionVars& parVars) const
{
    for (int i = 0; i < gcMaxNodes; ++i)
        parVars.buffer[i] = node.Take(i);
    parVars.buffer[gcMaxNodes] = std::move(branch);
    parVars.coverAll = parVars.buffer[0].rect;
    for (int i = 1; i < PartitionVars::gcTotal; ++i)
        parVars.coverAll = CombineRect(parVars.coverAll, parVars.buffer[i].rect);
    parVars.coverAllArea = Measure(parVars.coverAll);
    node.count = 0;
    node.level = -1;
}

// Seeds first; then, one at a time, the candidate whose choice of group matters most goes to
// the group it grows least, until one group is so full that the rest must go to the other.
template <class Data> void RTree<Data>::ChoosePartition(PartitionVars& parVars) const
{
    constexpr int total = PartitionVars::gcTotal;
    parVars.group.fill(-1);
    parVars.taken.fill(false);
    PickSeeds(parVars);
    while (parVars.count[0] + parVars.count[1] < total && parVars.count[0] < total - gcMinNodes &&
           parVars.count[1] < total - gcMinNodes)
    {
        double biggestDiff = -1.0;
        int chosen = 0;
        int betterGroup = 0;
        for (int i = 0; i < total; ++i)
        {
            if (parVars.taken[i])
                continue;
            const Rect& rect = parVars.buffer[i].rect;
            const double growth0 = Measure(CombineRect(rect, parVars.cover[0])) - parVars.area[0];
            const double growth1 = Measure(CombineRect(rect, parVars.cover[1])) - parVars.area[1];
            double diff = growth1 - growth0;
            int group = 0;
            if (diff < 0)
            {
                group = 1;
                diff = -diff;
            }
            if (diff > biggestDiff)
            {
                biggestDiff = diff;
                chosen = i;
                betterGroup = group;
            }
            else if (diff == biggestDiff && parVars.count[group] < parVars.count[betterGroup])
            {
                chosen = i;
                betterGroup = group;
            }
        }
        Classify(chosen, betterGroup, parVars);
    }
    if (parVars.count[0] + parVars.count[1] < total)
    {
        const int group = parVars.count[0] >= total - gcMinNodes ? 1 : 0;
        for (int i = 0; i < total; ++i)
        {
            if (!parVars.taken[i])
                Classify(i, group, parVars);
        }
    }
}

// The pair that would waste the most; among equals the last pair found.
template <class Data> void RTree<Data>::PickSeeds(PartitionVars& parVars) const
{
    constexpr int total = PartitionVars::gcTotal;
    std::array<double, total> area;
    for (int i = 0; i < total; ++i)
        area[i] = Measure(parVars.buffer[i].rect);
    double worst = -parVars.coverAllArea - 1;
    int seed0 = 0;
    int seed1 = 0;
    for (int a = 0; a < total - 1; ++a)
    {
        for (int b = a + 1; b < total; ++b)
        {
            const double waste =
                Measure(CombineRect(parVars.buffer[a].rect, parVars.buffer[b].rect)) - area[a] -
                area[b];
            if (waste >= worst)
            {
                worst = waste;
                seed0 = a;
                seed1 = b;
            }
        }
    }
    Classify(seed0, 0, parVars);
    Classify(seed1, 1, parVars);
}

template <class Data> void RTree<Data>::Classify(int index, int group, PartitionVars& parVars) const
{
    parVars.group[index] = group;
    parVars.taken[index] = true;
    const Rect& rect = parVars.buffer[index].rect;
    parVars.cover[group] =
        parVars.count[group] == 0 ? rect : CombineRect(rect, parVars.cover[group]);
    parVars.area[group] = Measure(parVars.cover[group]);
    ++parVars.count[group];
}

template <class Data> void RTree<Data>::LoadNodes(Node& node, Node& newNode, PartitionVars& parVars)
{
    std::unique_ptr<Node> unused;
    for (int i = 0; i < PartitionVars::gcTotal; ++i)
        AddBranch(std::move(parVars.buffer[i]), parVars.group[i] == 0 ? node : newNode, unused);
}

// The last branch fills the gap, so removals reorder the remaining branches.
template <class Data> void RTree<Data>::DisconnectBranch(Node& node, int index)
{
    --node.count;
    if (index != node.count)
        node.Put(index, node.Take(node.count));
    node.Put(node.count, Branch());
}

template <class Data> void RTree<Data>::Remove(const Rect& rect, const Data& data)
{
    // Nodes left under-full, deepest first.
    std::vector<std::unique_ptr<Node>> removed;
    if (!RemoveRectRec(rect, data, *mRoot, removed))
        return;
    // Reinsert from the node nearest the root down, each branch at its node's own level.
    for (auto node = removed.rbegin(); node != removed.rend(); ++node)
    {
        for (int i = 0; i < (*node)->count; ++i)
            InsertRect((*node)->Take(i), (*node)->level);
    }
    if (!mRoot->IsLeaf() && mRoot->count == 1)
        mRoot = std::move(mRoot->child[0]);
}

template <class Data>
bool RTree<Data>::RemoveRectRec(const Rect& rect, const Data& data, Node& node,
                                std::vector<std::unique_ptr<Node>>& removed)
{
    if (node.IsLeaf())
    {
        for (int i = 0; i < node.count; ++i)
        {
            if (node.data[i] == data)
            {
                DisconnectBranch(node, i);
                return true;
            }
        }
        return false;
    }
    for (int i = 0; i < node.count; ++i)
    {
        if (!Overlap(rect, node.rect[i]) || !RemoveRectRec(rect, data, *node.child[i], removed))
            continue;
        if (node.child[i]->count >= gcMinNodes)
        {
            node.rect[i] = NodeCover(*node.child[i]);
        }
        else
        {
            removed.push_back(std::move(node.child[i]));
            DisconnectBranch(node, i);
        }
        return true;
    }
    return false;
}

template <class Data>
template <class Callback>
int RTree<Data>::Search(const Rect& rect, Callback&& callback) const
{
    int hits = 0;
    SearchRec(*mRoot, rect, callback, hits);
    return hits;
}

template <class Data>
template <class Callback>
bool RTree<Data>::SearchRec(const Node& node, const Rect& rect, Callback& callback, int& hits) const
{
    for (int i = 0; i < node.count; ++i)
    {
        if (!Overlap(rect, node.rect[i]))
            continue;
        if (node.IsLeaf())
        {
            ++hits;
            if (!callback(node.data[i]))
                return false;
        }
        else if (!SearchRec(*node.child[i], rect, callback, hits))
        {
            return false;
        }
    }
    return true;
}

template <class Data>
std::list<Data> RTree<Data>::ValuesFilteredByMinDist(std::int32_t minDist) const
{
    std::list<Data> values;
    for (int i = 0; i < mRoot->count; ++i)
        ValuesFilteredByMinDistHelper(*mRoot, i, minDist, values);
    return values;
}

template <class Data>
void RTree<Data>::ValuesFilteredByMinDistHelper(const Node& node, int index, std::int32_t minDist,
                                                std::list<Data>& values) const
{
    if (node.IsLeaf())
    {
        values.push_back(node.data[index]);
        return;
    }
    const Node& child = *node.child[index];
    const Rect& rect = node.rect[index];
    if (Extent(rect, 0) <= minDist || Extent(rect, 1) <= minDist)
    {
        // The subtree's first value stands for all of it.
        const Node* first = &child;
        while (first->count > 0 && !first->IsLeaf())
            first = first->child[0].get();
        if (first->count == 0)
            WarnBranchMismatch();
        else
            values.push_back(first->data[0]);
        return;
    }
    for (int i = 0; i < child.count; ++i)
        ValuesFilteredByMinDistHelper(child, i, minDist, values);
}

template <class Data>
std::list<std::list<Data>> RTree<Data>::ValuesGroupedByMinDist(std::int32_t minDist) const
{
    std::list<std::list<Data>> groups;
    for (int i = 0; i < mRoot->count; ++i)
        ValuesGroupedByMinDistHelper(*mRoot, i, minDist, groups);
    return groups;
}

template <class Data>
void RTree<Data>::ValuesGroupedByMinDistHelper(const Node& node, int index, std::int32_t minDist,
                                               std::list<std::list<Data>>& groups) const
{
    if (node.IsLeaf())
        return;
    const Node& child = *node.child[index];
    if (Extent(node.rect[index], 0) <= minDist && Extent(node.rect[index], 1) <= minDist)
    {
        AddAllLeafData(child, groups.emplace_back());
        return;
    }
    for (int i = 0; i < child.count; ++i)
        ValuesGroupedByMinDistHelper(child, i, minDist, groups);
}

template <class Data> void RTree<Data>::AddAllLeafData(const Node& node, std::list<Data>& values)
{
    for (int i = 0; i < node.count; ++i)
    {
        if (node.IsLeaf())
            values.push_back(node.data[i]);
        else
            AddAllLeafData(*node.child[i], values);
    }
}
} // namespace geo
