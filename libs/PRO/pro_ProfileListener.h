#pragma once
// An observer of the route profiles (pro::ProfileManager_t::AddListener). Each call comes on
// the manager's thread after the change is stored.

namespace pro
{
class ProfileListener_t
{
public:
    virtual ~ProfileListener_t() = default;

    virtual void CurrentProfileChanged() = 0;
    // Added, or shown again after being hidden.
    virtual void ProfileAdded(int id) = 0;
    // Removed, hidden or made custom.
    virtual void ProfileRemoved(int id) = 0;
    // Renamed or given another image.
    virtual void ProfileUpdated(int id) = 0;
    // What used the old profile should use the new one.
    virtual void ProfileMigrated(const int& oldId, const int& newId) = 0;

protected:
    ProfileListener_t() = default;
    ProfileListener_t(const ProfileListener_t&) = default;
    ProfileListener_t& operator=(const ProfileListener_t&) = default;
};
} // namespace pro
