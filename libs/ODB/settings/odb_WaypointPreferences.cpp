/*
 * Reads the waypoint settings, each member falling back to the default given beside its name, then
 * checks the numeric ones and resets a value out of range to that default.
 */
#include "ODB/settings/odb_WaypointPreferences.h"

namespace odb
{
namespace
{
// "Waypoint", the symbol of route via points.
constexpr Symbol_t gcDefaultViaSymbol = 18;

template <class T, class Valid> void Repair(win::RegValue_t<T>& value, Valid valid)
{
    if (!valid(value.Get()))
        value.SetToDefault();
}
} // namespace

WaypointPreferences_t::WaypointPreferences_t(const win::RegKey_t& key)
    : mName(key, L"Name", std::wstring()), mSymbol(key, L"Symbol", gcDefaultSymbol),
      mViaSymbol(key, L"ViaSymbol", gcDefaultViaSymbol), mDisplay(key, L"Display", 1),
      mChoices(key, L"User's Options", eChoice1),
      mWptNameLength(key, L"Waypoint Name Length", gcDefaultWptNameLength)
{
    // The name has no check, so any stored text stands. A symbol of 300 falls between the two
    // valid ranges and goes back to the default.
    Repair(mSymbol, IsValidSymbol);
    Repair(mViaSymbol, IsValidSymbol);
    Repair(mDisplay, [](DisplayMode_t mode) { return mode >= 0 && mode <= gcLastDisplayMode; });
    Repair(mChoices, [](Choices_t choice) { return choice == eChoice0 || choice == eChoice1; });
    Repair(mWptNameLength, [](unsigned length) { return length > 2; });
}
} // namespace odb
