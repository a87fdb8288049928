#pragma once
// The display names of the heading kinds: texts of the string table "GEO" whose keys are the
// English names ("Automatic Magnetic Variation", "Grid", "True", "User Magnetic Variation",
// "Cardinal Direction").

#include "GEO/geo_Heading.h"
#include "GLO/glo_Exception.h"

#include <map>
#include <string>

namespace geo
{
// A heading kind without a display name; the reason is empty.
class HeadingNameNotFound_t : public glo::OutOfRange_t
{
public:
    HeadingNameNotFound_t(const char* file, std::uint16_t line) : glo::OutOfRange_t(file, line, L"")
    {
    }
};

// One name for each kind from 0 to 4, in the language active on the first call.
const std::map<Headings_t, std::wstring>& HeadingDisplayNames();

// Throws HeadingNameNotFound_t for a kind outside 0 to 4.
std::wstring HeadingDisplayName(Headings_t kind);
} // namespace geo
