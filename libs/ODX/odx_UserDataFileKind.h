#pragma once
// What the card and the described devices share when they move user data as one file: the
// file's kind by its extension, and whether a transfer holds user data at all.

#include <string>

namespace odx
{
class XferTypes_t;

enum class UserDataFileKind_t
{
    eGpx,
    eAdm,
    eOther
};

// By the extension of the last component (from its last "."), ASCII case ignored.
UserDataFileKind_t UserDataFileKind(const std::wstring& path);
// Waypoints, routes or tracks.
bool HoldsUserData(const XferTypes_t& types);
} // namespace odx
