#pragma once
// The reference-counted owner of one map engine work area, shared by a map and its copies.

#include "GLO/glo_RefCounter.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace mpl
{
class MapWorkArea_t : public glo::RefCounter_t
{
public:
    // A created and initialised work area (its three type filters exclusive and empty).
    MapWorkArea_t();
    // Closes the work area when a map was opened in it (which closes every file it refers to,
    // the sort file included), then ends it.
    ~MapWorkArea_t() override;
    MapWorkArea_t(const MapWorkArea_t&) = delete;
    MapWorkArea_t& operator=(const MapWorkArea_t&) = delete;

    MDB_work_area_tag_type& WorkArea() const { return *mWorkArea; }
    // A map is open in it: a map id and an open first subfile.
    bool IsOpen() const;
    // Keeps the sort table bytes that the work area's sort copy points at alive as long as the
    // work area: a map factory's table is freed when the factory changes product.
    void HoldSortTable(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
    {
        mSortTable = std::move(bytes);
    }

private:
    MDB_work_area_tag_type* mWorkArea;
    std::shared_ptr<const std::vector<std::uint8_t>> mSortTable;
};
} // namespace mpl
