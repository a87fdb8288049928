#pragma once
// The display names of the datums: texts of the string table "GEO" whose keys are the
// English names.

#include "GEO/geo_Datum.h"
#include "GLO/glo_Exception.h"

#include <map>
#include <string>

namespace geo
{
// A datum identifier without a display name; the reason is empty.
class DatumNameNotFound_t : public glo::OutOfRange_t
{
public:
    DatumNameNotFound_t(const char* file, std::uint16_t line) : glo::OutOfRange_t(file, line, L"")
    {
    }
};

// One name for each identifier from 0 to 131, in the language active on the first call.
const std::map<Datums_t, std::wstring>& DatumDisplayNames();

// Throws DatumNameNotFound_t for an identifier outside 0 to 131.
inline const std::wstring& DatumDisplayName(Datums_t id)
{
    const auto& names = DatumDisplayNames();
    const auto it = names.find(id);
    if (it == names.end())
        throw DatumNameNotFound_t(__FILE__, __LINE__);
    return it->second;
}
} // namespace geo
