#pragma once
// The activity types of adventures: which texts are types, their display names (string table
// "ADV", keyed by the English type) and the names of their pictures. A type is held in
// English and compared character for character, with case.

#include "ADV/adv_PackageNames.h"

#include <array>
#include <string>

namespace adv
{
// The twenty activity types, in their order of definition; "All Activities" is not one.
inline constexpr std::array<const wchar_t*, 20> gcActivityTypes = {
    gcActivityHiking,          gcActivityRunning,      gcActivityOffRoading,
    gcActivityBicycling,       gcActivityDirtBiking,   gcActivityMotorcycling,
    gcActivityWalking,         gcActivityRockClimbing, gcActivityMountaineering,
    gcActivityHunting,         gcActivitySkiing,       gcActivitySnowboarding,
    gcActivityMountainBiking,  gcActivityGeocaching,   gcActivityGliding,
    gcActivityHorsebackRiding, gcActivityTrekking,     gcActivityCrossCountrySkiing,
    gcActivityScenicDrive,     gcActivityTouring};

bool IsKnownActivityType(const std::wstring& type);
// The display name of a known type; any other text unchanged.
std::wstring LocalizeType(const std::wstring& type);
// "Adv Activity <type>.png", with "Default" for a text that is no type.
std::wstring ActivityTypeImageName(const std::wstring& type);
// "Adv Activity <type> Template", with "Default" for a text that is no type.
std::wstring ActivityTypeSmallImageName(const std::wstring& type);
} // namespace adv
