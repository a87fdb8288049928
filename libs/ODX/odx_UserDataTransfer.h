#pragma once
// What the card and the described devices share when they move user data as one file: the
// file's kind by its extension, whether a transfer holds user data at all, and how the user
// is told that a transfer failed.

#include <cstdint>
#include <functional>
#include <string>

namespace tui
{
class MessageBoxIntf_t;
}

namespace odx
{
class CommunicationsError_t;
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

// The localized text of the table "ODX".
std::wstring TransferText(const wchar_t* english);
// "There is not enough free disk space on <name>. ..."
std::wstring NoSpaceText(const std::wstring& name);
// The error for a FIT file that gave nothing (odx_FitFiles.h), naming it.
CommunicationsError_t UnreadFitFileError(const char* file, std::uint16_t line,
                                         const std::wstring& path);
// The GPX writer's transformation failed.
std::wstring GeoCachesText();
// Asks the text with the warning style and ends the transfer with glo::ExitThread_t; a
// failure while making or showing the text ends it all the same.
[[noreturn]] void TellAndEnd(tui::MessageBoxIntf_t& messageBox,
                             const std::function<std::wstring()>& text);
// The size as a progress total, capped at the 32-bit limit.
std::uint32_t TransferProgressTotal(std::uint64_t size);
} // namespace odx
