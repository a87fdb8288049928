/*
 * Translates geocache sizes and types to and from their names. Two constant tables are turned into
 * maps on first use, and the lookups in both directions go through those maps. Whatever is not
 * found falls back to SizeOther or TypeUnknown, so a name outside the tables does not survive a
 * round trip.
 */
#include "ODB/geocaches/odb_GeocacheNames.h"

#include <algorithm>
#include <utility>

namespace odb
{
namespace
{
// Names must stay in lower case, because GeocacheContainerSizeForString lowers its text before
// comparing.
const std::pair<GeocacheSize_t, const wchar_t*> gcSizes[] = {
    {SizeNotChosen, L"not chosen"}, {SizeVirtual, L"virtual"}, {SizeMicro, L"micro"},
    {SizeSmall, L"small"},          {SizeRegular, L"regular"}, {SizeLarge, L"large"},
    {SizeOther, L"other"}};

// Compared exactly, capitals and hyphens included: "traditional cache" gives TypeUnknown.
const std::pair<GeocacheType_t, const wchar_t*> gcTypes[] = {
    {TypeWherigo, L"Wherigo Cache"},
    {TypeMegaEvent, L"Mega-Event Cache"},
    {TypeGpsAdventuresExhibit, L"GPS Adventures Exhibit"},
    {TypeEarthcache, L"Earthcache"},
    {TypeUnknown, L"Unknown Cache"},
    {TypeLetterboxHybrid, L"Letterbox Hybrid"},
    {TypeProjectApe, L"Project APE Cache"},
    {TypeTraditional, L"Traditional Cache"},
    {TypeMulti, L"Multi-cache"},
    {TypeVirtual, L"Virtual Cache"},
    {TypeEvent, L"Event Cache"},
    {TypeCacheInTrashOut, L"Cache In Trash Out Event"},
    {TypeWebcam, L"Webcam Cache"}};

// The value whose name equals the text, in value order; the fallback when none.
template <class T>
T ValueOf(const std::map<T, std::wstring>& names, const std::wstring& text, T fallback)
{
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&text](const auto& entry) { return entry.second == text; });
    return found == names.end() ? fallback : found->first;
}

// The fallback must have an entry in the table, otherwise names.at throws.
template <class T> std::wstring NameOf(const std::map<T, std::wstring>& names, T value, T fallback)
{
    const auto found = names.find(value);
    return found == names.end() ? names.at(fallback) : found->second;
}
} // namespace

const std::map<GeocacheSize_t, std::wstring>& GeocacheSizeNames()
{
    // Built once, on the first call; the returned reference stays valid for later calls.
    static const std::map<GeocacheSize_t, std::wstring> names(std::begin(gcSizes),
                                                              std::end(gcSizes));
    return names;
}

GeocacheSize_t GeocacheContainerSizeForString(const std::wstring& text)
{
    std::wstring lower = text;
    // Lowers only A to Z, independent of the locale, so "Micro" becomes "micro" and gives
    // SizeMicro. Other characters pass unchanged.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; });
    return ValueOf(GeocacheSizeNames(), lower, SizeOther);
}

std::wstring GeocacheContainerStringForSize(GeocacheSize_t size)
{
    // A value without an entry gives "other".
    return NameOf(GeocacheSizeNames(), size, SizeOther);
}

const std::map<GeocacheType_t, std::wstring>& GeocacheTypeNames()
{
    static const std::map<GeocacheType_t, std::wstring> names(std::begin(gcTypes),
                                                              std::end(gcTypes));
    return names;
}

GeocacheType_t GeocacheTypeForString(const std::wstring& text)
{
    return ValueOf(GeocacheTypeNames(), text, TypeUnknown);
}

std::wstring GeocacheStringForType(GeocacheType_t type)
{
    // A value without an entry gives "Unknown Cache".
    return NameOf(GeocacheTypeNames(), type, TypeUnknown);
}
} // namespace odb
