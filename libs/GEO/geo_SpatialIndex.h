#pragma once
// An R-tree over a table's entries, each stored with the rectangle that a box functor gives
// for it: dimension 0 is latitude, dimension 1 longitude. A rectangle crossing 180 degrees is
// stored as two, one on each side of the meridian.

#include "GEO/geo_BoundingBox.h"
#include "GEO/geo_RTree.h"

#include "GLO/glo_AutoPtr.h"

#include <list>

namespace geo
{
template <class Entry, class BoxFunctor> class SpatialIndex_t
{
public:
    using Tree_t = RTree<Entry>;
    using List_t = std::list<Entry>;

    explicit SpatialIndex_t(const BoxFunctor& functor) : mFunctor(functor) {}

    // Both pass on what the functor throws, the tree unchanged. Remove needs the value that
    // was inserted, since its box is computed again.
    void Insert(const Entry& entry);
    void Remove(const Entry& entry);

    // The entries whose rectangles overlap the box; a box crossing 180 degrees is searched
    // on both sides. An entry may be listed twice: an entry stored as two rectangles can
    // meet the box twice. Throws glo::OutOfRange_t for an empty box.
    glo::AutoPtr<List_t> Find(const Box_t& box) const;
    // Calls visit(entry) for each entry Find would list, in the same order, without
    // making the list.
    template <class Visit> void ForEach(const Box_t& box, Visit&& visit) const;

    const Tree_t& Tree() const { return mTree; }
    const BoxFunctor& Functor() const { return mFunctor; }
    void Clear() { mTree.RemoveAll(); }

private:
    Tree_t mTree;
    BoxFunctor mFunctor;
};

template <class Entry, class BoxFunctor>
void SpatialIndex_t<Entry, BoxFunctor>::Insert(const Entry& entry)
{
    const BoundingBox_t box = mFunctor(entry);
    if (box.east < box.west)
    {
        mTree.Insert({{box.south, box.west}, {box.north, gcMaxLon.Value()}}, entry);
        mTree.Insert({{box.south, gcMinLon.Value()}, {box.north, box.east}}, entry);
    }
    else
    {
        mTree.Insert({{box.south, box.west}, {box.north, box.east}}, entry);
    }
}

template <class Entry, class BoxFunctor>
void SpatialIndex_t<Entry, BoxFunctor>::Remove(const Entry& entry)
{
    const BoundingBox_t box = mFunctor(entry);
    if (box.east < box.west)
    {
        // The tree takes out the first rectangle of the entry that it meets, whichever of the
        // two halves that is: both removals look across all longitudes, so together they take out
        // both halves whatever the shape of the tree.
        const typename Tree_t::Rect band{{box.south, gcMinLon.Value()},
                                         {box.north, gcMaxLon.Value()}};
        mTree.Remove(band, entry);
        mTree.Remove(band, entry);
    }
    else
    {
        mTree.Remove({{box.south, box.west}, {box.north, box.east}}, entry);
    }
}

template <class Entry, class BoxFunctor>
glo::AutoPtr<typename SpatialIndex_t<Entry, BoxFunctor>::List_t>
SpatialIndex_t<Entry, BoxFunctor>::Find(const Box_t& box) const
{
    glo::AutoPtr<List_t> found(new List_t);
    ForEach(box, [&found](const Entry& entry) { found->push_back(entry); });
    return found;
}

template <class Entry, class BoxFunctor>
template <class Visit>
void SpatialIndex_t<Entry, BoxFunctor>::ForEach(const Box_t& box, Visit&& visit) const
{
    const auto search = [this, &visit](const Box_t& part)
    {
        const typename Tree_t::Rect rect{{part.South().Value(), part.West().Value()},
                                         {part.North().Value(), part.East().Value()}};
        mTree.Search(rect,
                     [&visit](const Entry& entry)
                     {
                         visit(entry);
                         return true;
                     });
    };
    if (box.East() >= box.West())
    {
        search(box);
    }
    else
    {
        // The eastern half starts at -2^31 itself, so that a rectangle lying on 180 degrees is
        // found.
        search(Box_t(Position_t(box.North(), gcMaxLon), box.SW()));
        search(Box_t(box.NE(), Position_t(box.South(), gcMinLon)));
    }
}
} // namespace geo
