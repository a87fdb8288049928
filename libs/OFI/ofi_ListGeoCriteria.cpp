/*
 * Decides whether a waypoint meets a rule about its geocache, and gives each rule its display text
 * and stored record. Each Wants gets the geocache data through GeocacheOf first and turns away a
 * waypoint without it, so "is not" never lets such a waypoint in. The three rating criteria share
 * one Wants, ListName and Write, and supply the rating, the word and the reaction to an unknown
 * comparison through virtual calls. Size and type compare a value parsed from the geocache's text,
 * while status goes by the latest visit in the library's geographic database.
 */
#include "OFI/ofi_ListGeoCriteria.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "ODB/database/odb_Database.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Types.h"

#include <cmath>
#include <sstream>

namespace ofi
{
namespace
{
// The tolerance of "is" and "is not", in single precision like the ratings.
constexpr float scRatingTolerance = 0.1f;

// "<what> <comparison> <value>" before title case.
std::wstring Sentence(const wchar_t* what, Comparison_t comparison, const std::wstring& value)
{
    // The value goes in as passed, without LocalizedText; the status criterion needs its value
    // localized and so builds its own text.
    return LocalizedText(what) + L" " + StringForComparisonType(comparison) + L" " + value;
}

// Serves the criteria whose values have no order, so the four ordering comparisons throw here as
// well. The callers turn away missing data and empty text first, so the exception comes only once
// a waypoint with a usable text is tested.
template <class Value> bool IsOrIsNot(const Value& a, const Value& b, Comparison_t comparison)
{
    switch (comparison)
    {
    case eIs:
        return a == b;
    case eIsNot:
        return a != b;
    default:
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    }
}
} // namespace

bool ListGeoRatingCriteria_t::Wants(const odb::WaypointId_t& id,
                                    const odb::Waypoint_t& waypoint) const
{
    const odb::GeocacheData_t* data = GeocacheOf(id, waypoint);
    if (data == nullptr)
        return false;
    const float rating = Rating(*data);
    // Must come before the comparisons: an unknown rating of 0.0 would otherwise satisfy both "is
    // less than 3" and "is not 3".
    if (rating == odb::GeocacheData_t::gcUnknownRating)
        return false;
    switch (mComparison)
    {
    case eIs:
        // With the value 3, a rating of 2.95 is 0.05 away and counts as equal, while 3.5 is 0.5
        // away and does not. The next case is the exact complement, so a known rating meets one of
        // the two.
        return std::fabs(mValue - rating) <= scRatingTolerance;
    case eIsNot:
        return std::fabs(mValue - rating) > scRatingTolerance;
    // The ordering comparisons have the rating on the left and no tolerance: a rating of 2.95 "is"
    // 3 and is also less than 3, but is not at least 3.
    case eIsLessThan:
        return rating < mValue;
    case eIsGreaterThan:
        return rating > mValue;
    case eIsAtMost:
        return rating <= mValue;
    case eIsAtLeast:
        return rating >= mValue;
    }
    return UnknownComparison();
}

std::wstring ListGeoRatingCriteria_t::ListName() const
{
    // The general notation with two significant digits: 2.5, 3.
    std::wostringstream value;
    // A new stream takes the global locale, which could write 2.5 with a decimal comma; the
    // classic locale keeps the point.
    value.imbue(std::locale::classic());
    value.precision(2);
    value << mValue;
    return TitleCased(Sentence(What(), mComparison, value.str()));
}

void ListGeoRatingCriteria_t::Write(doc::Output_t& out) const
{
    // The virtual CriteriaType gives the record its tag, so this one method serves all the rating
    // criteria.
    out.Stream() << static_cast<std::int32_t>(CriteriaType()) << mValue
                 << static_cast<std::int32_t>(mComparison);
}

float ListGeoTerrainCriteria_t::Rating(const odb::GeocacheData_t& data) const
{
    return data.Terrain();
}

float ListGeoDifficultyCriteria_t::Rating(const odb::GeocacheData_t& data) const
{
    return data.Difficulty();
}

bool ListGeoDifficultyCriteria_t::UnknownComparison() const
{
    throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}

float ListGeoAwesomenessCriteria_t::Rating(const odb::GeocacheData_t& data) const
{
    return data.Awesomeness();
}

bool ListGeoAwesomenessCriteria_t::UnknownComparison() const
{
    throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}

bool ListGeoSizeCriteria_t::Wants(const odb::WaypointId_t& id,
                                  const odb::Waypoint_t& waypoint) const
{
    const odb::GeocacheData_t* data = GeocacheOf(id, waypoint);
    // An empty text is rejected before it is parsed, as "is not" could otherwise accept a geocache
    // of unstated size.
    if (data == nullptr || data->Container().empty())
        return false;
    return IsOrIsNot(odb::GeocacheContainerSizeForString(data->Container()), mSize, mComparison);
}

std::wstring ListGeoSizeCriteria_t::ListName() const
{
    return TitleCased(Sentence(L"size", mComparison, odb::GeocacheContainerStringForSize(mSize)));
}

void ListGeoSizeCriteria_t::Write(doc::Output_t& out) const
{
    out.Stream() << static_cast<std::int32_t>(eGeocacheSize) << static_cast<std::int32_t>(mSize)
                 << static_cast<std::int32_t>(mComparison);
}

bool ListGeoTypeCriteria_t::Wants(const odb::WaypointId_t& id,
                                  const odb::Waypoint_t& waypoint) const
{
    const odb::GeocacheData_t* data = GeocacheOf(id, waypoint);
    if (data == nullptr || data->CacheType().empty())
        return false;
    return IsOrIsNot(odb::GeocacheTypeForString(data->CacheType()), mType, mComparison);
}

std::wstring ListGeoTypeCriteria_t::ListName() const
{
    return TitleCased(Sentence(L"type", mComparison, odb::GeocacheStringForType(mType)));
}

void ListGeoTypeCriteria_t::Write(doc::Output_t& out) const
{
    out.Stream() << static_cast<std::int32_t>(eGeocacheType) << static_cast<std::int32_t>(mType)
                 << static_cast<std::int32_t>(mComparison);
}

bool ListGeoStatusCriteria_t::Wants(const odb::WaypointId_t& id,
                                    const odb::Waypoint_t& waypoint) const
{
    glo::Assert(mStatus >= eFound && mStatus <= eUnattempted, __FILE__, __LINE__);
    if (GeocacheOf(id, waypoint) == nullptr)
        return false;
    const odb::Database_t& geographic = mLibrary.AllData();
    // Only the latest visit counts: a geocache found once and missed on a later visit is "couldn't
    // find", no longer "found".
    const auto latest = geographic.visit_find_latest_for_geocache(id);
    const bool visited = latest != geographic.visit_end();
    // The end iterator must not be dereferenced, so the visit type is read only when there is a
    // visit.
    const auto result = visited ? latest->second.VisitType() : odb::GeocacheVisit_t::eNone;
    bool is = false;
    switch (mStatus)
    {
    case eFound:
        is = visited && result == odb::GeocacheVisit_t::eFound;
        break;
    case eCouldNotFind:
        is = visited && result == odb::GeocacheVisit_t::eNotFound;
        break;
    // A latest visit of type eOther counts as unattempted too, just like having no visit.
    case eUnattempted:
        is = !visited || result == odb::GeocacheVisit_t::eOther;
        break;
    }
    switch (mComparison)
    {
    case eIs:
        return is;
    case eIsNot:
        return !is;
    default:
        return false;
    }
}

std::wstring ListGeoStatusCriteria_t::ListName() const
{
    std::wstring text = LocalizedText(L"status") + L" " + StringForComparisonType(mComparison);
    switch (mStatus)
    {
    case eFound:
        text += L" " + LocalizedText(L"Found");
        break;
    case eCouldNotFind:
        text += L" " + LocalizedText(L"Couldn't find");
        break;
    case eUnattempted:
        text += L" " + LocalizedText(L"Unattempted");
        break;
    }
    return TitleCased(text);
}

void ListGeoStatusCriteria_t::Write(doc::Output_t& out) const
{
    out.Stream() << static_cast<std::int32_t>(eGeocacheStatus) << static_cast<std::int32_t>(mStatus)
                 << static_cast<std::int32_t>(mComparison);
}
} // namespace ofi
