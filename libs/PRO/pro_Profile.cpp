/*
 * Binds one profile's stored values, repairs those out of range, and sends every later change
 * through one helper that sets and flushes. Route preferences take another way: they come by id
 * from the installed manager's cache, not from this object.
 */
#include "PRO/pro_Profile.h"

#include "PRO/pro_ProfileManager.h"

#include <sstream>

namespace pro
{
namespace
{
std::wstring ProfileKeyName(int id)
{
    std::wostringstream name;
    name << id;
    return name.str();
}

// True when the flag's stored byte is other than 0 or 1, or is no byte at all.
bool HasBadProfileFlagByte(const win::RegValue_t<bool>& flag)
{
    // The byte is read raw because a bool could not tell a stored 2 from a 1. A failed read counts
    // as bad too, so the constructor overwrites the flag with false.
    std::uint8_t byte = 0;
    try
    {
        return flag.Key().GetBinaryValue(flag.Name(), &byte, 1) != 1 || byte > 1;
    }
    catch (const win::RegException_t&)
    {
        return true;
    }
}

template <class T> void StoreProfileValue(win::RegValue_t<T>& value, const T& stored)
{
    value.Set(stored);
    value.Flush();
}
} // namespace

// The values bind to mKey, so it must stay declared before them.
Profile_t::Profile_t(const win::RegKey_t& parent, int id)
    : mKey(parent, ProfileKeyName(id)), mId(id), mIsHidden(mKey, L"IsHidden", false),
      mIsCustom(mKey, L"IsCustom", false), mImageName(mKey, L"ImageName", std::wstring()),
      mProfileName(mKey, L"ProfileName", std::wstring()),
      mVehicleType(mKey, L"TransportationMethod", eUnknownWay)
{
    for (win::RegValue_t<bool>* flag : {&mIsHidden, &mIsCustom})
    {
        if (HasBadProfileFlagByte(*flag))
            StoreProfileValue(*flag, false);
    }
    // The 0 stored here also makes ProfileManager_t's constructor give a built-in profile its
    // name, image and way of travel afresh.
    const ProfileVehicleType_t way = mVehicleType.Get();
    if (way < eUnknownWay || way > gcWaysOfTravel)
        StoreProfileValue(mVehicleType, eUnknownWay);
}

void Profile_t::IsHidden(bool hidden)
{
    StoreProfileValue(mIsHidden, hidden);
}

void Profile_t::IsCustom(bool custom)
{
    StoreProfileValue(mIsCustom, custom);
}

std::wstring Profile_t::ImageName() const
{
    // A stored "Automotive" reads as "Automotive Template" until the custom flag is set; the
    // stored name itself does not change.
    return IsCustom() ? mImageName.Get() : mImageName.Get() + L" Template";
}

void Profile_t::ImageName(const std::wstring& name)
{
    StoreProfileValue(mImageName, name);
}

void Profile_t::ProfileName(const std::wstring& name)
{
    StoreProfileValue(mProfileName, name);
}

void Profile_t::VehicleType(ProfileVehicleType_t way)
{
    StoreProfileValue(mVehicleType, way);
}

win::RegKey_t Profile_t::SubKey(const std::wstring& name) const
{
    return win::RegKey_t(mKey, name);
}

void Profile_t::DeleteSubKey(const std::wstring& name) const
{
    mKey.DeleteSubKey(name);
}

odb::RoutePreferencesIntf_t& Profile_t::Preferences()
{
    return ProfileManager().StoredPreferences(mId);
}

const odb::RoutePreferencesIntf_t& Profile_t::Preferences() const
{
    return ProfileManager().StoredPreferences(mId);
}
} // namespace pro
