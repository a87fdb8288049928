/*
 * Keeps map references in two levels: a set looked up by map id, and a list of references moved
 * out of it, newest first, from which they can be taken back. MapCaching_t adds a bounded list of
 * the references whose maps are loaded, and unloads the oldest when room is needed. It also
 * listens for removed products. A removal reported on another thread is only queued, and the next
 * call that runs ApplyRemovals carries it out. The loaded list holds bare pointers, so a reference
 * has to leave it before it can be deleted.
 */
#include "MPL/factory/mpl_MapCaching.h"

#include "GLO/glo_Assert.h"

#include <algorithm>

namespace mpl
{
MapCachingBase_t::MapCachingBase_t(const MapFactory_t& factory, unsigned long secondLevelCapacity)
    : mFactory(factory), mSecondLevelCapacity(secondLevelCapacity)
{
}

MapCachingBase_t::~MapCachingBase_t()
{
    mSecondLevel.clear();
    mSet.clear();
}

void MapCachingBase_t::MoveToSecondLevel(iterator position)
{
    // Trimming comes before the push, so the list can stand at one above the capacity: with 50, a
    // list of 51 drops to 50 and grows to 51 again.
    while (mSecondLevel.size() > mSecondLevelCapacity)
        mSecondLevel.pop_back();
    glo::AutoPtr<MapReference_t> taken;
    mSet.erase(position, taken);
    std::unique_ptr<MapReference_t> reference(taken.Take());
    // Called while the reference is in neither level but still owned here, so the derived class
    // can drop its pointer and unload the map first.
    MapMovedToL2(*reference);
    mSecondLevel.push_front(std::move(reference));
}

void MapCachingBase_t::Erase(const MapReference_t& reference)
{
    // The argument serves only for its map id; an id the set does not hold changes nothing. What
    // is found moves to the second level and is not deleted here.
    const iterator found = mSet.find(reference.MapId());
    if (found != mSet.end())
        MoveToSecondLevel(found);
}

void MapCachingBase_t::Clear()
{
    mSet.clear();
    mSecondLevel.clear();
}

void MapCachingBase_t::Clear(std::uint32_t productId)
{
    // The set is emptied whatever the product, while the second level loses only this product's
    // references. To keep those of other products, call Flush first.
    mSet.clear();
    mSecondLevel.remove_if([productId](const std::unique_ptr<MapReference_t>& reference)
                           { return reference->ProductId() == productId; });
    if (mFactory.ProductId() == productId)
        mFactory.ChangeProduct(0);
}

void MapCachingBase_t::Flush()
{
    // Each move takes the first element out, which ends the loop. If the set holds more than the
    // second level has room for, the oldest references are deleted.
    while (!mSet.empty())
        MoveToSecondLevel(mSet.begin());
}

MapCachingBase_t::iterator MapCachingBase_t::Insert(glo::AutoPtr<MapReference_t>& reference, bool)
{
    return mSet.insert(reference).first;
}

template <class Match> MapReference_t* MapCachingBase_t::TakeBack(const Match& match)
{
    const auto found = std::find_if(mSecondLevel.begin(), mSecondLevel.end(),
                                    [&match](const std::unique_ptr<MapReference_t>& reference)
                                    { return match(*reference); });
    if (found == mSecondLevel.end())
        return nullptr;
    glo::AutoPtr<MapReference_t> reference(found->release());
    mSecondLevel.erase(found);
    // The bare pointer is kept because the insertion takes over what the AutoPtr owns.
    MapReference_t* const taken = reference.get();
    const auto inserted = mSet.insert(reference);
    // A reference of a map id the set already holds is deleted by the set.
    return inserted.second ? taken : *inserted.first;
}

MapReference_t* MapCachingBase_t::UseRegionFromExternal(std::uint32_t mapNumber)
{
    // A map number is matched together with the factory's current product; the search by map id
    // below needs no product.
    const std::uint32_t productId = mFactory.ProductId();
    return TakeBack(
        [mapNumber, productId](const MapReference_t& reference)
        { return reference.MapNumber() == mapNumber && reference.ProductId() == productId; });
}

MapReference_t* MapCachingBase_t::UseMapFromExternal(std::uint32_t mapId)
{
    return TakeBack([mapId](const MapReference_t& reference)
                    { return reference.MapId() == mapId; });
}

MapCachingBase_t::iterator MapCachingBase_t::find_region(std::uint32_t mapNumber) const
{
    // The set is searched by map id, so a map number takes a walk through all of it.
    return std::find_if(mSet.begin(), mSet.end(),
                        [mapNumber](const MapReference_t* reference)
                        { return reference->MapNumber() == mapNumber; });
}

MapCachingBase_t::iterator MapCachingBase_t::find_map(std::uint32_t mapId) const
{
    return mSet.find(mapId);
}

std::vector<const MapReference_t*> MapCachingBase_t::SecondLevel() const
{
    std::vector<const MapReference_t*> references;
    for (const std::unique_ptr<MapReference_t>& reference : mSecondLevel)
        references.push_back(reference.get());
    // The cache still owns the references, so the pointers last only until it deletes them.
    return references;
}

MapCaching_t::MapCaching_t(const MapFactory_t& factory, unsigned long loadedCapacity)
    : MapCachingBase_t(factory, 50), mLoadedCapacity(loadedCapacity),
      mOwner(std::this_thread::get_id())
{
    glo::Assert(loadedCapacity >= 1, __FILE__, __LINE__);
    tdb::ProductDir().AddListener(this);
}

MapCaching_t::~MapCaching_t()
{
    // Leaves the listener list first, so that no removal is reported to a cache being taken down.
    tdb::ProductDir().RemoveListener(this);
    mLoaded.clear();
}

void MapCaching_t::ApplyRemovals() const
{
    if (!mRemovalsPending.load())
        return;
    std::vector<std::uint32_t> removals;
    {
        // List and flag change under one lock, so a removal queued meanwhile is either in this
        // batch or sets the flag again.
        const std::lock_guard<std::mutex> lock(mRemovalsMutex);
        removals.swap(mRemovals);
        mRemovalsPending.store(false);
    }
    // The removals change what the cache holds, not what its callers see through const.
    for (const std::uint32_t productId : removals)
        const_cast<MapCaching_t*>(this)->Remove(productId);
}

void MapCaching_t::Remove(std::uint32_t productId)
{
    // The flush moves the references of all products to the second level, where Clear can pick out
    // those of this one. Clear alone would lose the others too.
    MapCaching_t::Flush();
    MapCaching_t::Clear(productId);
}

void MapCaching_t::ProductRemoved(const unsigned int& productId)
{
    // On the thread that built the cache the removal takes effect before the call returns, after
    // any queued earlier. Other threads touch nothing but the queue.
    if (std::this_thread::get_id() == mOwner)
    {
        ApplyRemovals();
        Remove(productId);
        return;
    }
    const std::lock_guard<std::mutex> lock(mRemovalsMutex);
    mRemovals.push_back(productId);
    mRemovalsPending.store(true);
}

void MapCaching_t::ForgetLoaded(const MapReference_t& reference) const
{
    std::erase(mLoaded, &reference);
}

void MapCaching_t::MapMovedToL2(MapReference_t& reference)
{
    // Must happen here, since a reference in the second level can be deleted later and would leave
    // a dangling pointer in mLoaded.
    ForgetLoaded(reference);
    reference.Unload();
}

void MapCaching_t::Erase(const MapReference_t& reference)
{
    ApplyRemovals();
    MapCachingBase_t::Erase(reference);
}

void MapCaching_t::Clear()
{
    ApplyRemovals();
    mLoaded.clear();
    MapCachingBase_t::Clear();
}

void MapCaching_t::Clear(std::uint32_t productId)
{
    ApplyRemovals();
    mLoaded.clear();
    MapCachingBase_t::Clear(productId);
}

void MapCaching_t::Flush()
{
    ApplyRemovals();
    MapCachingBase_t::Flush();
    mLoaded.clear();
}

MapCaching_t::iterator MapCaching_t::Insert(glo::AutoPtr<MapReference_t>& reference, bool load)
{
    ApplyRemovals();
    // When the map id is already held, the caller's reference is not taken and the iterator points
    // to the held one.
    const iterator held = MapCachingBase_t::find_map(reference->MapId());
    if (held != end())
    {
        // Opened through the loaded list, so that the bound holds for it too.
        if (load)
            Load(**held);
        return held;
    }
    // A loaded newcomer always gets in when `load` is set; otherwise it stays loaded only if there
    // is room. With capacity 2 and A and B loaded, inserting C with `load` leaves B and C loaded,
    // and without it A and B.
    if (reference->Loaded())
    {
        const bool full = mLoaded.size() >= mLoadedCapacity;
        if (load)
        {
            if (full)
            {
                mLoaded.front()->Unload();
                mLoaded.pop_front();
            }
            mLoaded.push_back(reference.get());
        }
        else if (!full)
            mLoaded.push_back(reference.get());
        else
            reference->Unload();
    }
    return MapCachingBase_t::Insert(reference, load);
}

// The references stay in the set; only their maps are closed.
void MapCaching_t::UnloadAll()
{
    ApplyRemovals();
    for (const MapReference_t* reference : mLoaded)
        reference->Unload();
    mLoaded.clear();
}

MapReference_t* MapCaching_t::UseRegionFromExternal(std::uint32_t mapNumber)
{
    ApplyRemovals();
    return MapCachingBase_t::UseRegionFromExternal(mapNumber);
}

MapReference_t* MapCaching_t::UseMapFromExternal(std::uint32_t mapId)
{
    ApplyRemovals();
    return MapCachingBase_t::UseMapFromExternal(mapId);
}

MapCaching_t::iterator MapCaching_t::begin() const
{
    // A removal carried out here takes references out of the set, so iterators obtained earlier
    // may no longer be valid.
    ApplyRemovals();
    return MapCachingBase_t::begin();
}

bool MapCaching_t::empty() const
{
    ApplyRemovals();
    return MapCachingBase_t::empty();
}

MapCaching_t::iterator MapCaching_t::find_region(std::uint32_t mapNumber) const
{
    ApplyRemovals();
    return MapCachingBase_t::find_region(mapNumber);
}

MapCaching_t::iterator MapCaching_t::find_map(std::uint32_t mapId) const
{
    ApplyRemovals();
    return MapCachingBase_t::find_map(mapId);
}

// Load and Unload come from the references themselves: a removal carried out here could
// delete the caller.
void MapCaching_t::Load(const MapReference_t& reference) const
{
    const iterator found = MapCachingBase_t::find_map(reference.MapId());
    glo::Assert(found != end(), "MPL_MapCaching", 131);
    glo::Assert(*found == &reference, "MPL_MapCaching", 132);
    // Loads before making room, so a load that throws leaves the list as it was; at the bound, one
    // map more is open for a moment.
    reference.Load();
    // A reference already listed keeps its place, so the order is that of loading and not of last
    // use.
    if (std::find(mLoaded.begin(), mLoaded.end(), &reference) != mLoaded.end())
        return;
    if (mLoaded.size() >= mLoadedCapacity)
    {
        mLoaded.front()->Unload();
        mLoaded.pop_front();
    }
    mLoaded.push_back(&reference);
}

void MapCaching_t::Unload(const MapReference_t& reference) const
{
    ForgetLoaded(reference);
    reference.Unload();
}

std::vector<const MapReference_t*> MapCaching_t::LoadedList() const
{
    // Oldest first: the front is the next to be unloaded.
    return {mLoaded.begin(), mLoaded.end()};
}
} // namespace mpl
