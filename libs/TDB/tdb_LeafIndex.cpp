#include "TDB/tdb_LeafIndex.h"

#include <algorithm>
#include <limits>

namespace tdb
{
LeafIndex_t::LeafIndex_t(const RegionDir_t& directory)
{
    for (const auto& [id, region] : directory.Regions())
    {
        if (!region->IsLeaf())
            continue;
        Rects_t rects;
        const int count = IndexRects(region->BoundingBox(), rects);
        for (int i = 0; i < count; ++i)
            mTree.Insert(rects[std::size_t(i)], Tile_t{id, region->BoundingBox()});
    }
}

int LeafIndex_t::IndexRects(const BoundingBox_t& box, Rects_t& rects)
{
    const std::int32_t south = std::min(box.mSouth, box.mNorth);
    const std::int32_t north = std::max(box.mSouth, box.mNorth);
    for (Tree_t::Rect& rect : rects)
    {
        rect.min[0] = south;
        rect.max[0] = north;
    }
    rects[0].min[1] = box.mWest;
    if (box.mWest <= box.mEast)
    {
        rects[0].max[1] = box.mEast;
        return 1;
    }
    rects[0].max[1] = std::numeric_limits<std::int32_t>::max();
    rects[1].min[1] = std::numeric_limits<std::int32_t>::min();
    rects[1].max[1] = box.mEast;
    return 2;
}

} // namespace tdb
