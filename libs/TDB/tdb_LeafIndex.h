#pragma once
// A spatial index of the map tiles of a region directory, so that the tiles crossed by a
// long line are found without testing every tile against every segment.

#include "TDB/tdb_Region.h"

#include "GEO/geo_RTree.h"

namespace tdb
{
class LeafIndex_t
{
public:
    // A map tile as the index keeps it: its id and box, copied so that a search touches no
    // region object.
    struct Tile_t
    {
        std::uint32_t mId = 0;
        BoundingBox_t mBox;
    };

    // Indexes every map tile of the directory; the directory must outlive the index.
    explicit LeafIndex_t(const RegionDir_t& directory);

    // Calls found(Tile_t) for every tile that the box overlaps (box.Overlaps(tile box)), in no
    // particular order; a tile that crosses 180 degrees may be found twice.
    template <class Found> void Search(const BoundingBox_t& box, Found&& found) const
    {
        Rects_t rects;
        const int count = IndexRects(box, rects);
        for (int i = 0; i < count; ++i)
            mTree.Search(rects[std::size_t(i)],
                         [&](const Tile_t& tile)
                         {
                             if (box.Overlaps(tile.mBox))
                                 found(tile);
                             return true;
                         });
    }

private:
    using Tree_t = geo::RTree<Tile_t>;
    using Rects_t = std::array<Tree_t::Rect, 2>;

    // The box as one rectangle of latitude (dimension 0) and longitude, or two where it
    // crosses 180 degrees; the count.
    static int IndexRects(const BoundingBox_t& box, Rects_t& rects);

    Tree_t mTree;
};
} // namespace tdb
