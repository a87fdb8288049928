#pragma once
// The caching object of the per-thread map caches: the map library's two levels (the
// references in use and a second level of four released ones) without any opening or closing.
// A map stays open as long as its reference exists in either level; a reference that falls out
// of the second level is deleted with its map.

#include "MPL/factory/mpl_MapCaching.h"

namespace map
{
class MapCachingTile_t : public mpl::MapCachingBase_t
{
public:
    explicit MapCachingTile_t(const mpl::MapFactory_t& factory);

    void UnloadAll() override {}
    void Load(const mpl::MapReference_t&) const override {}
    void Unload(const mpl::MapReference_t&) const override {}

protected:
    void MapMovedToL2(mpl::MapReference_t&) override {}
};
} // namespace map
