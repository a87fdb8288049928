#pragma once
// Map caches. MapCachingBase_t owns the references of one map factory: the set in use, at
// most one per map id, and a second-level list of released references (most recent first)
// that can be taken back instead of being rebuilt; it holds up to its capacity + 1. Its
// subclasses say how maps open and close. MapCaching_t bounds the number of maps it holds
// open (the loaded list, in order of entry: a full list closes its oldest entry) and follows
// product removals. A cache belongs to the thread of its factory; a removal told on another
// thread is kept and carried out by the owner at its next call.

#include "MPL/factory/mpl_MapCachingIntf.h"

#include "TDB/tdb_ProductDir.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mpl
{
class MapCachingBase_t : public MapCachingIntf_t
{
public:
    MapCachingBase_t(const MapFactory_t& factory, unsigned long secondLevelCapacity);
    MapCachingBase_t(const MapCachingBase_t&) = delete;
    MapCachingBase_t& operator=(const MapCachingBase_t&) = delete;
    ~MapCachingBase_t() override;

    const MapFactory_t& MapFactory() const override { return mFactory; }
    void Erase(const MapReference_t& reference) override;
    void Clear() override;
    void Clear(std::uint32_t productId) override;
    void Flush() override;
    iterator Insert(glo::AutoPtr<MapReference_t>& reference, bool load) override;
    MapReference_t* UseRegionFromExternal(std::uint32_t mapNumber) override;
    MapReference_t* UseMapFromExternal(std::uint32_t mapId) override;
    iterator begin() const override { return mSet.begin(); }
    iterator end() const override { return mSet.end(); }
    reverse_iterator rbegin() const override { return mSet.rbegin(); }
    reverse_iterator rend() const override { return mSet.rend(); }
    bool empty() const override { return mSet.empty(); }
    iterator find_region(std::uint32_t mapNumber) const override;
    // By the set's order (the set holds one reference per map id).
    iterator find_map(std::uint32_t mapId) const override;

    // The released references, most recent first.
    std::vector<const MapReference_t*> SecondLevel() const;

protected:
    MapFactory_t& Factory() { return mFactory; }

private:
    void MoveToSecondLevel(iterator position);
    template <class Match> MapReference_t* TakeBack(const Match& match);

    MapFactory_t mFactory;
    Set_t mSet;
    std::list<std::unique_ptr<MapReference_t>> mSecondLevel;
    unsigned long mSecondLevelCapacity;
};

class MapCaching_t : public MapCachingBase_t, public tdb::ProductDirListener_t
{
public:
    // Registers with the product directory. loadedCapacity must be at least 1.
    MapCaching_t(const MapFactory_t& factory, unsigned long loadedCapacity);
    ~MapCaching_t() override;

    void Erase(const MapReference_t& reference) override;
    // Also forgets the loaded list: its references are gone.
    void Clear() override;
    void Clear(std::uint32_t productId) override;
    void Flush() override;
    // A held map id opens the held reference's map through Load. With a new reference whose
    // map is open: `load` makes room in a full loaded list by
    // closing its oldest map; without `load` a full list closes the new reference's map.
    iterator Insert(glo::AutoPtr<MapReference_t>& reference, bool load) override;
    void UnloadAll() override;
    MapReference_t* UseRegionFromExternal(std::uint32_t mapNumber) override;
    MapReference_t* UseMapFromExternal(std::uint32_t mapId) override;
    iterator begin() const override;
    bool empty() const override;
    iterator find_region(std::uint32_t mapNumber) const override;
    iterator find_map(std::uint32_t mapId) const override;
    // Opens the map of a reference of the set (halts for any other) and enters it at the back
    // of the loaded list unless it is there already.
    void Load(const MapReference_t& reference) const override;
    void Unload(const MapReference_t& reference) const override;

    void ProductDirUpdate() override {}
    // On the owner's thread: Flush, then Clear(productId). On another thread the removal is
    // kept for the owner's next call.
    void ProductRemoved(const unsigned int& productId) override;

    // The references whose maps the cache opened, oldest first.
    std::vector<const MapReference_t*> LoadedList() const;

protected:
    void MapMovedToL2(MapReference_t& reference) override;

private:
    void ForgetLoaded(const MapReference_t& reference) const;
    // Carries out removals told on other threads.
    void ApplyRemovals() const;
    void Remove(std::uint32_t productId);

    unsigned long mLoadedCapacity;
    mutable std::list<const MapReference_t*> mLoaded;
    std::thread::id mOwner;
    mutable std::mutex mRemovalsMutex;
    mutable std::vector<std::uint32_t> mRemovals;
    mutable std::atomic<bool> mRemovalsPending{false};
};
} // namespace mpl
