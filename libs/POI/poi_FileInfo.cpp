/*
 * Turns the end of a source file's name into alert settings and the rest of it into a category
 * name. AlertSuffix does the parsing for both FileInfoFromName and CategoryName, so the suffix
 * that sets the alert is the very one cut from the name. Speeds and distances leave here in metres
 * per second and metres, whatever unit the name used.
 */
#include "POI/poi_FileInfo.h"

#include "GLO/glo_String.h"
#include "WIN/win_FsPath.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <filesystem>
#include <optional>

namespace poi
{
namespace
{
struct Unit_t
{
    const wchar_t* mName;
    AlertKind_t mKind;
    double mMetres; // per unit: metres, or metres per second
};

// Names are in lower case because AlertSuffix lowers the unit before it compares. The factor takes
// one unit to metres or metres per second: "50kmh" gives 50 * 1000 / 3600, about 13.9.
const Unit_t gcUnits[] = {
    {L"m", eAlertByDistance, 1.0},
    {L"km", eAlertByDistance, 1000.0},
    {L"ft", eAlertByDistance, 0.3048},
    {L"yd", eAlertByDistance, 0.9144},
    {L"mi", eAlertByDistance, 1609.344},
    {L"kmh", eAlertBySpeed, 1000.0 / 3600.0},
    {L"mph", eAlertBySpeed, 1609.344 / 3600.0},
    {L"kn", eAlertBySpeed, 1852.0 / 3600.0},
};

struct Suffix_t
{
    std::size_t mStart; // of the "_"
    AlertKind_t mKind;
    double mValue; // metres, or metres per second
};

std::wstring Stem(const std::wstring& path)
{
    return win::WidePath(win::FsPath(path).stem());
}

// The alert suffix of a base name, when it has a valid one.
std::optional<Suffix_t> AlertSuffix(const std::wstring& stem)
{
    // The last underscore counts: in "Speed_cams_50kmh" the suffix starts at 10, not at 5.
    const std::size_t underscore = stem.rfind(L'_');
    if (underscore == std::wstring::npos)
        return std::nullopt;
    std::size_t pos = underscore + 1;
    const std::size_t digits = pos;
    while (pos < stem.size() && std::iswdigit(stem[pos]))
        ++pos;
    if (pos == digits)
        return std::nullopt;
    // A point needs a digit after it: "_0.5km" is a suffix, "_5.km" is none.
    if (pos < stem.size() && stem[pos] == L'.')
    {
        const std::size_t decimals = ++pos;
        while (pos < stem.size() && std::iswdigit(stem[pos]))
            ++pos;
        if (pos == decimals)
            return std::nullopt;
    }
    // All that follows the number must be a known unit, so "_50" (empty unit) and "_50kmh2" give
    // no suffix.
    std::wstring unit = stem.substr(pos);
    std::transform(unit.begin(), unit.end(), unit.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    const auto found = std::find_if(std::begin(gcUnits), std::end(gcUnits),
                                    [&](const Unit_t& known) { return unit == known.mName; });
    if (found == std::end(gcUnits))
        return std::nullopt;
    const std::string text = glo::Utf8(stem.substr(digits, pos - digits));
    double number = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    const double limit = found->mKind == eAlertBySpeed ? gcMaxAlertSpeed : gcMaxAlertDistance;
    // Values above the limit are cut to it, not refused: "_100km" gives 100000, stored as 65000.
    return Suffix_t{underscore, found->mKind, std::min(number * found->mMetres, limit)};
}
} // namespace

FileInfo_t FileInfoFromName(const std::wstring& path)
{
    FileInfo_t info;
    info.mPath = path;
    const auto suffix = AlertSuffix(Stem(path));
    if (!suffix)
        return info;
    info.mProximity = true;
    info.mAlertKind = suffix->mKind;
    if (suffix->mKind == eAlertBySpeed)
        info.mSpeed = suffix->mValue;
    else
        info.mDistance = suffix->mValue;
    return info;
}

std::wstring CategoryName(const std::wstring& path)
{
    // "Cameras_50kmh.csv" gives "Cameras", while "_100m.csv" stays "_100m" so that the name is not
    // empty.
    const std::wstring stem = Stem(path);
    const auto suffix = AlertSuffix(stem);
    // A name that is only a suffix keeps it.
    if (!suffix || suffix->mStart == 0)
        return stem;
    return stem.substr(0, suffix->mStart);
}

std::wstring PathWithoutExtension(const std::wstring& path)
{
    // The alert suffix stays: "Cams_50kmh.csv" gives "Cams_50kmh", the stem its companion files
    // share.
    return win::WidePath(win::FsPath(path).replace_extension());
}
} // namespace poi
