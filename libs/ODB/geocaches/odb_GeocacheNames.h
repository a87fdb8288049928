#pragma once
// Geocache container sizes and cache types as numbers, and their fixed names as the
// listings give them.

#include <cstdint>
#include <map>
#include <string>

namespace odb
{
enum GeocacheSize_t : std::int32_t
{
    SizeNotChosen = 0,
    SizeVirtual = 1,
    SizeMicro = 2,
    SizeSmall = 3,
    SizeRegular = 4,
    SizeLarge = 5,
    SizeOther = 6
};

enum GeocacheType_t : std::int32_t
{
    TypeWherigo = 0,
    TypeMegaEvent = 1,
    TypeGpsAdventuresExhibit = 2,
    TypeEarthcache = 3,
    TypeUnknown = 4,
    TypeLetterboxHybrid = 5,
    TypeProjectApe = 6,
    TypeTraditional = 7,
    TypeMulti = 8,
    TypeVirtual = 9,
    TypeEvent = 10,
    TypeCacheInTrashOut = 11,
    TypeWebcam = 12
};

// "not chosen", "virtual", "micro", "small", "regular", "large", "other".
const std::map<GeocacheSize_t, std::wstring>& GeocacheSizeNames();
// The size whose name equals the text with its ASCII letters lower-cased; "other" when none.
GeocacheSize_t GeocacheContainerSizeForString(const std::wstring& text);
// The name of the size; "other" for a value outside the table.
std::wstring GeocacheContainerStringForSize(GeocacheSize_t size);

// "Wherigo Cache" ... "Webcam Cache".
const std::map<GeocacheType_t, std::wstring>& GeocacheTypeNames();
// The type whose name equals the text exactly, case included; "Unknown Cache" when none.
GeocacheType_t GeocacheTypeForString(const std::wstring& text);
// The name of the type; "Unknown Cache" for a value outside the table.
std::wstring GeocacheStringForType(GeocacheType_t type);
} // namespace odb
