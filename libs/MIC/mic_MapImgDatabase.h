#pragma once
// The map set of one map image, which keeps its own size estimate until its maps change.

#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_Observer.h"

#include <cstdint>
#include <memory>

namespace mic
{
// The size of a map set whose estimate failed.
inline constexpr std::uint32_t gcUnknownImageSize = 0xFFFFFFFF;

class MapImgDatabase_t : public odb::StdObserver_t
{
public:
    // A new empty map set, made with the waypoint preferences as every database is.
    MapImgDatabase_t();
    // Shares the map set and counts its size anew on the first question. An empty pointer is
    // logged and leaves the object without a map set, whose size stays 0.
    explicit MapImgDatabase_t(std::shared_ptr<odb::Database_t> database);
    // Shares the other's map set and copies its fields.
    MapImgDatabase_t(const MapImgDatabase_t& other);
    MapImgDatabase_t& operator=(const MapImgDatabase_t& other);
    ~MapImgDatabase_t() override;

    // The cached estimate in bytes, counted through mic::ProductSizeEstimateCache() when the
    // maps changed since; gcUnknownImageSize when no estimate could be made.
    std::uint32_t MapImgSize();

    const std::shared_ptr<odb::Database_t>& Database() const { return mDatabase; }
    bool SizeStale() const { return mSizeStale; }
    // The index of the capacity a split gave this map set, when Assigned().
    std::uint32_t CapacityIndex() const { return mCapacityIndex; }
    bool Assigned() const { return mAssigned; }
    void Assign(std::uint32_t capacityIndex)
    {
        mCapacityIndex = capacityIndex;
        mAssigned = true;
    }

    void map_insert(const odb::Map_t& map) override;
    void map_erase(const odb::Map_t& map) override;
    void map_clear() override;

private:
    void Attach();
    void Detach();

    std::shared_ptr<odb::Database_t> mDatabase;
    bool mSizeStale = false;
    std::uint32_t mSize = 0;
    std::uint32_t mCapacityIndex = 0;
    bool mAssigned = false;
};
} // namespace mic
