#pragma once
// What map references and their callers see of a map cache: the references in use, ordered
// by map id, a second-level list of released references to take back, and the opening and
// closing of the references' maps.

#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/factory/mpl_MapReference.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_PointerSet.h"

#include <cstdint>

namespace mpl
{
class MapCachingIntf_t
{
public:
    // Orders references by map id; also compares a reference with a bare map id.
    struct MapPredicate_t
    {
        using is_transparent = void;
        bool operator()(const MapReference_t* a, const MapReference_t* b) const
        {
            return a->MapId() < b->MapId();
        }
        bool operator()(const MapReference_t* a, std::uint32_t mapId) const
        {
            return a->MapId() < mapId;
        }
        bool operator()(std::uint32_t mapId, const MapReference_t* b) const
        {
            return mapId < b->MapId();
        }
    };
    using Set_t = glo::PointerSet_t<MapReference_t, MapPredicate_t>;
    using iterator = Set_t::const_iterator;
    using reverse_iterator = Set_t::const_reverse_iterator;

    virtual ~MapCachingIntf_t() = default;

    virtual const MapFactory_t& MapFactory() const = 0;
    // Moves the set's reference of that map id to the second-level list.
    virtual void Erase(const MapReference_t& reference) = 0;
    // Deletes every reference.
    virtual void Clear() = 0;
    // Deletes the set's references and the product's released ones; the factory goes to
    // product 0 when that product was current.
    virtual void Clear(std::uint32_t productId) = 0;
    // Moves every reference of the set to the second-level list.
    virtual void Flush() = 0;
    // Takes the reference into the set; when the set already holds its map id, returns that
    // one and the caller keeps the new one.
    virtual iterator Insert(glo::AutoPtr<MapReference_t>& reference, bool load) = 0;
    virtual void UnloadAll() = 0;
    // Take a released reference back into the set (its map stays closed); null when none.
    // By map number only of the factory's current product; by map id of any product.
    virtual MapReference_t* UseRegionFromExternal(std::uint32_t mapNumber) = 0;
    virtual MapReference_t* UseMapFromExternal(std::uint32_t mapId) = 0;
    virtual iterator begin() const = 0;
    virtual iterator end() const = 0;
    virtual reverse_iterator rbegin() const = 0;
    virtual reverse_iterator rend() const = 0;
    virtual bool empty() const = 0;
    virtual iterator find_region(std::uint32_t mapNumber) const = 0;
    virtual iterator find_map(std::uint32_t mapId) const = 0;
    // Opens the map of a reference of the set.
    virtual void Load(const MapReference_t& reference) const = 0;
    virtual void Unload(const MapReference_t& reference) const = 0;

protected:
    // Called for each reference moved to the second-level list.
    virtual void MapMovedToL2(MapReference_t& reference) = 0;
};
} // namespace mpl
