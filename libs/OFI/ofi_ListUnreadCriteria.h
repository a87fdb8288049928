#pragma once
// A criterion of the list data file that the reader does not take, kept in its list as it was
// stored: it wants nothing, so that a match-all list that lost it wants nothing and a
// match-any list goes by its other criteria, and it writes its record back, so that a build
// that reads it finds it again (docs/library.md).

#include "OFI/ofi_ListCriteria.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ofi
{
class ListUnreadCriteria_t : public ListCriteria_t
{
public:
    // The record in the current layout, starting with its criteria type; it holds `count`
    // criteria records one after another (at least one).
    ListUnreadCriteria_t(std::span<const unsigned char> record, std::uint32_t count);

    bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const override;
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const override;
    using ListCriteria_t::Wants;
    // "Unreadable Rule".
    std::wstring ListName() const override;
    // The record as kept, byte for byte.
    void Write(doc::Output_t& out) const override;
    // The criteria type the record starts with, whatever its value.
    ListCriteriaType_t CriteriaType() const override;
    const std::vector<unsigned char>& Record() const { return mRecord; }
    std::uint32_t RecordCount() const { return mCount; }

private:
    std::vector<unsigned char> mRecord;
    std::uint32_t mCount;
};

// Of a criterion whose record was read whole and refused: the record kept in the current
// layout. A date criterion of the layout before data version 180 (a span and its units) is
// given the kind, day, month and year of a plain relative span; the other records are the
// same in every version.
ListCriteriaPtr_t KeepRefusedCriteria(std::span<const unsigned char> record,
                                      std::uint16_t dataVersion);
// Of a criteria type the reader does not know: the rest of the list's record, this criterion
// and the `count` - 1 after it, whose lengths are unknown. From data version 180 on the rest
// is kept as it stands; before, it may hold date criteria of the old layout, which cannot be
// told apart, so it is replaced by one record of a criteria type that no build knows
// (gcUnreadCriteriaType), which is kept again when read: the list never reads wider.
ListCriteriaPtr_t KeepUnknownCriteria(std::span<const unsigned char> rest, std::uint32_t count,
                                      std::uint16_t dataVersion);
inline constexpr std::uint32_t gcUnreadCriteriaType = 0xFFFFFFFF;

// The number of criteria records the criteria write: a kept record may hold several.
std::uint32_t RecordCount(const ListCriterias_t& criteria);
} // namespace ofi
