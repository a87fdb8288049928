#pragma once
// What the trail queries share: the slot of a trail id, a statement finalized on every path,
// and the longitude test of a box that may cross the 180-degree meridian. For the engine's
// trail sources only.

#include "UNT/MDB/sql/mdb_NamedTrail.h"

#include <cstdint>

namespace mdb
{
inline constexpr unsigned gcTrailSlotShift = 24;
inline constexpr std::uint32_t gcTrailLowIdMask = 0x00FFFFFF;

// The slot's connection for a trail id, or null when the slot is not in use.
inline SQL_dbhndl_struct* TrailSlotDb(const MDB_named_trail_wa_type* wa, std::uint32_t trailId)
{
    const std::uint32_t slot = trailId >> gcTrailSlotShift;
    return wa != nullptr && slot < wa->count ? wa->dbs[slot].db : nullptr;
}

inline std::uint32_t TrailIdOfSlot(std::uint32_t slot, std::uint32_t storedId)
{
    return (slot << gcTrailSlotShift) | (storedId & gcTrailLowIdMask);
}

// A prepared statement finalized when the object goes.
class TrailStatement_t
{
public:
    TrailStatement_t(SQL_dbhndl_struct* db, const char* sql)
    {
        mPrepared = SQL_prepare_utf8(db, sql, &mStatement) == SQL_STATUS_OK;
    }
    ~TrailStatement_t() { SQL_finalize(&mStatement); }
    TrailStatement_t(const TrailStatement_t&) = delete;
    TrailStatement_t& operator=(const TrailStatement_t&) = delete;

    bool Prepared() const { return mPrepared; }
    operator SQL_stmt_struct*() const { return mStatement; }

private:
    SQL_stmt_struct* mStatement = nullptr;
    bool mPrepared = false;
};

// The longitudes from west to east (both included) as a query binds them: one range, or, when
// the box crosses the meridian, the two tests lon >= west OR lon <= east.
struct TrailLonRange_t
{
    std::int32_t west;
    std::int32_t east;
    bool split;
};

// West and east as computed (they may lie beyond the 32-bit range after widening); crosses
// tells whether the box they came from crossed the meridian. A range of the whole circle or
// more becomes every longitude.
TrailLonRange_t TrailLonRange(std::int64_t west, std::int64_t east, bool crosses);

// The longitude test of a query for the range: "org_pnt_lon BETWEEN ? AND ?" or its split form;
// both bind west, then east.
const char* TrailLonTest(const TrailLonRange_t& range);
} // namespace mdb
