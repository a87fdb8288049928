/*
 * Keeps criteria that could not be taken as raw bytes, wanting nothing and writing the bytes back
 * unchanged. The two Keep functions choose the bytes by data version: current records are copied,
 * while older ones are converted or replaced so that what is written fits the current layout. Each
 * kept criterion carries the number of records in its bytes, which RecordCount adds up.
 */
#include "OFI/ofi_ListUnreadCriteria.h"

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Output.h"
#include "OFI/ofi_ListCriteriaRecord.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ofi
{
namespace
{
ListCriteriaPtr_t Kept(std::span<const unsigned char> record, std::uint32_t count)
{
    return ListCriteriaPtr_t(new ListUnreadCriteria_t(record, count));
}
} // namespace

// Copies the bytes, so the caller's buffer may go away afterwards; KeepRefusedCriteria and
// KeepUnknownCriteria rely on this when they pass the contents of a local stream.
ListUnreadCriteria_t::ListUnreadCriteria_t(std::span<const unsigned char> record,
                                           std::uint32_t count)
    : mRecord(record.begin(), record.end()), mCount(count)
{
}

bool ListUnreadCriteria_t::Wants(const odb::RouteId_t&, const odb::Route_t&) const
{
    return false;
}

bool ListUnreadCriteria_t::Wants(const odb::WaypointId_t&, const odb::Waypoint_t&) const
{
    return false;
}

bool ListUnreadCriteria_t::Wants(const odb::TrackId_t&, const odb::Track_t&) const
{
    return false;
}

std::wstring ListUnreadCriteria_t::ListName() const
{
    return win::WResourceString_t(win::ResourceId_t(L"Unreadable Rule", L"OFI"), __FILE__, __LINE__)
        .Str();
}

void ListUnreadCriteria_t::Write(doc::Output_t& out) const
{
    // No criteria type is written first, because the kept bytes already start with it.
    out.Stream().write(mRecord.data(), static_cast<std::uint32_t>(mRecord.size()));
}

ListCriteriaType_t ListUnreadCriteria_t::CriteriaType() const
{
    // The first field, little-endian; every record kept holds it.
    std::uint32_t type = 0;
    // The bytes 06 00 00 00 give 6. The cast before the shift keeps a high fourth byte out of the
    // sign bit of an int.
    for (std::size_t at = 0; at < 4 && at < mRecord.size(); ++at)
        type |= static_cast<std::uint32_t>(mRecord[at]) << (8 * at);
    return static_cast<ListCriteriaType_t>(type);
}

ListCriteriaPtr_t KeepRefusedCriteria(std::span<const unsigned char> record,
                                      std::uint16_t dataVersion)
{
    if (dataVersion >= gcDateLayoutVersion)
        return Kept(record, 1);
    bin::stringstream old(std::vector<unsigned char>(record.begin(), record.end()));
    std::uint32_t type = 0;
    old >> type;
    // Only the two date types changed layout; anything else is kept as it stands.
    if (old.fail() || (type != eDateCreated && type != eDateModified))
        return Kept(record, 1);
    double span = 0;
    std::int32_t units = 0;
    old >> span >> units;
    if (old.fail())
        return Kept(record, 1);
    // The old layout knew only spans, read as criteria type 0.
    bin::stringstream current;
    // The explicit integer types set the width of each field, and the order must match the current
    // date layout. The span and units carry over unchanged.
    current << std::uint32_t(eDateCreated) << std::uint32_t(eInTheLast) << std::uint16_t(0)
            << std::uint16_t(0) << std::uint16_t(0) << span << static_cast<std::uint32_t>(units);
    return Kept(current.Written(), 1);
}

ListCriteriaPtr_t KeepUnknownCriteria(std::span<const unsigned char> rest, std::uint32_t count,
                                      std::uint16_t dataVersion)
{
    if (dataVersion >= gcDateLayoutVersion)
        return Kept(rest, count);
    bin::stringstream marker;
    // The marker stands for all the remaining criteria, so the count becomes 1 whatever `count`
    // was.
    marker << gcUnreadCriteriaType;
    return Kept(marker.Written(), 1);
}

std::uint32_t RecordCount(const ListCriterias_t& criteria)
{
    std::uint32_t count = 0;
    for (const ListCriteriaPtr_t& criterion : criteria)
    {
        const auto* kept = dynamic_cast<const ListUnreadCriteria_t*>(criterion.Get());
        // Two ordinary criteria and one kept with a count of 3 give 5, although the list holds
        // three objects.
        count += kept != nullptr ? kept->RecordCount() : 1;
    }
    return count;
}
} // namespace ofi
