/*
 * Turns stored values into display texts. Words come from the string table, lengths and elevations
 * go through the user's unit converters, and optional values are tested before they are read, so
 * an unknown one ends as empty text. The functions are independent of each other and can be called
 * in any order.
 */
#include "ADV/adv_DisplayStrings.h"

#include "MAT/mat_Units.h"
#include "NET/net_CommonUtilities.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace adv
{
namespace
{
// 4294967295, which a double holds exactly, so both limits below start from the true count.
constexpr double gcLargestCount = std::numeric_limits<std::uint32_t>::max();

std::wstring Localized(const wchar_t* key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"ADV"), __FILE__, __LINE__).Str();
}

// Long local date, no time of day.
std::wstring LongDate(const glo::Time_t& time)
{
    return time.ToStringLocal(2, 0);
}
} // namespace

std::wstring StringForDifficulty(unsigned int level)
{
    // The level is the index, so levels 0 and 1 need an entry each although they share a word.
    static constexpr std::array<const wchar_t*, 6> names = {
        L"Beginner", L"Beginner", L"Moderate", L"Intermediate", L"Experienced", L"Advanced"};
    // The level is capped before the lookup: level 9 reads index 5, "Advanced", instead of running
    // past the array.
    return Localized(names[std::min<std::size_t>(level, names.size() - 1)]);
}

std::wstring DatePostedString(const glo::Optional_t<glo::Time_t>& datePosted)
{
    return datePosted.IsKnown() ? LongDate(datePosted.Value()) : std::wstring();
}

std::wstring LengthString(unsigned int metres)
{
    return mat::Units().DistanceConverter().AsString(static_cast<double>(metres), true, {});
}

std::wstring DurationString(const glo::Optional_t<glo::TimeSpan_t>& duration)
{
    return duration.IsKnown() ? duration.Value().Duration(false) : std::wstring();
}

std::wstring ElevationString(const glo::Optional_t<double>& metres)
{
    if (!metres.IsKnown())
        return std::wstring();
    return mat::Units().ElevationConverter().AsString(metres.Value(), true, {});
}

std::wstring TagsString(const std::vector<std::wstring>& tags)
{
    std::wstring joined;
    for (std::size_t i = 0; i < tags.size(); ++i)
    {
        if (i > 0)
            joined += L',';
        joined += tags[i];
    }
    return joined;
}

unsigned int MaxLengthMiles()
{
    // The converter is fetched on each call, so the result must not be kept in a static as the
    // hours below are.
    return static_cast<unsigned int>(mat::Units().DistanceConverter().ValueToMajor(gcLargestCount));
}

unsigned int MaxDurationHours()
{
    // No user setting enters here, so one computation is enough: 4294967295 / 3600 is 1193046.47,
    // and the cast drops the fraction.
    static const unsigned int hours = static_cast<unsigned int>(
        gcLargestCount / (glo::TimeSpan_t::mcSecondsPerMinute * glo::TimeSpan_t::mcMinutesPerHour));
    return hours;
}

std::wstring CoverArtImageUrl(const std::wstring& baseUrl, const std::wstring& imageName)
{
    std::wstring url = baseUrl;
    // The test for empty must come first, since back() on an empty string is undefined. Bases "x"
    // and "x/" both give "x/WebPreview/".
    if (url.empty() || url.back() != L'/')
        url += L'/';
    return url + L"WebPreview/" + net::UriEncodeParam(imageName);
}
} // namespace adv
