#pragma once
// The waypoint settings under the "Waypoint" key: the name and the maximum waypoint name
// length given to new databases, the default symbols, display mode and a two-valued option.
// Every value exists in the settings after construction (missing or unreadable ones take
// their defaults and are written). Stored values outside their valid ranges take their
// defaults and are written back: symbols 0 to 253 or 500 to 563, display mode 0 to 5,
// option 0 or 1, name length above 2 (a smaller one would stop every new database).

#include "ODB/symbols/odb_Symbol.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "WIN/win_RegValue.h"

#include <cstdint>
#include <string>

namespace odb
{
class WaypointPreferences_t
{
public:
    enum Choices_t : std::int32_t
    {
        eChoice0 = 0,
        eChoice1 = 1
    };

    static constexpr unsigned gcDefaultWptNameLength = 32;

    explicit WaypointPreferences_t(const win::RegKey_t& key);

    std::wstring Name() const { return mName.Get(); }
    Symbol_t Symbol() const { return mSymbol.Get(); }
    Symbol_t ViaSymbol() const { return mViaSymbol.Get(); }
    DisplayMode_t Display() const { return mDisplay.Get(); }
    Choices_t Choices() const { return mChoices.Get(); }
    // Always above 2.
    unsigned WptNameLength() const { return mWptNameLength.Get(); }

private:
    win::RegValue_t<std::wstring> mName;
    win::RegValue_t<Symbol_t> mSymbol;
    win::RegValue_t<Symbol_t> mViaSymbol;
    win::RegValue_t<DisplayMode_t> mDisplay;
    win::RegValue_t<Choices_t> mChoices;
    win::RegValue_t<unsigned> mWptNameLength;
};
} // namespace odb
