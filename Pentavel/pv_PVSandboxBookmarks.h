#pragma once
// Access grants of a sandboxed build. Linux has no security-scoped bookmarks: outside a
// sandbox (win::IsAppSandboxed) nothing is granted or stored and no volume is limited; inside
// one only the default device volume paths are known, and grants are kept for this run only.

#include <set>
#include <string>

namespace pv
{
class PVSandboxBookmarks
{
public:
    // The one instance, made on first use.
    static PVSandboxBookmarks& sharedBookmarks();

    void refreshBookmarksForDevices() {}
    // Only paths that begin with "/Volumes" (any case) are taken.
    void addDeviceUrl(const std::wstring& path);
    void addFileUrl(const std::wstring&) {}
    // The device volume paths the finders may search; empty means every volume.
    const std::set<std::wstring>& accessibleDevices() const { return mDevicePaths; }

private:
    PVSandboxBookmarks();

    std::set<std::wstring> mDevicePaths;
};
} // namespace pv
