#pragma once
// Short display texts of the stored values of adventures and adventure summaries. Words come
// from the string table "ADV", lengths and elevations follow the user's units (mat::Units()),
// dates the user's locale and time zone. An unknown value gives the empty text, never a zero.
// Nothing here throws on its own.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"

#include <string>
#include <vector>

namespace adv
{
class Adventure_t;

// "Beginner" for 0 and 1, "Moderate", "Intermediate", "Experienced", and "Advanced" for 5 and
// every higher level; never empty.
std::wstring StringForDifficulty(unsigned int level);
// The local date in the locale's long style, without the time of day.
std::wstring DatePostedString(const glo::Optional_t<glo::Time_t>& datePosted);
// The start date of the adventure's main track in the same form; empty when the database
// lacks the main track or the track has no start time (adv_AdventureUtilities.cpp).
std::wstring DateString(const Adventure_t& adventure);
// The length in the user's distance units with the unit's suffix (the minor unit below the
// converter's switch-over distance); never empty, 0 included.
std::wstring LengthString(unsigned int metres);
// The short duration form of the foundation ("1 h, 2 min", "1 min", "0 s").
std::wstring DurationString(const glo::Optional_t<glo::TimeSpan_t>& duration);
// The elevation in the user's elevation unit with the unit's suffix.
std::wstring ElevationString(const glo::Optional_t<double>& metres);
// The tags joined by "," with no blank; empty tags keep their place ("a,,b").
std::wstring TagsString(const std::vector<std::wstring>& tags);
// The largest length a 32-bit count of metres holds, in the user's major distance unit (not
// always miles), cut to a whole number; follows a change of units at once.
unsigned int MaxLengthMiles();
// The largest whole number of hours a 32-bit count of seconds holds: 1193046.
unsigned int MaxDurationHours();
// The base address, one "/", "WebPreview/" and the image name percent-encoded (its UTF-8
// bytes; only letters, digits and "-._~" stay). An empty base gives "/WebPreview/...".
std::wstring CoverArtImageUrl(const std::wstring& baseUrl, const std::wstring& imageName);
} // namespace adv
