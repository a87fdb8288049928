#include "ODX/odx_UserDataTransfer.h"

#include "GLO/glo_Exception.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_XferTypes.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <limits>

namespace odx
{
namespace
{
const std::wstring scTable = L"ODX";

bool SameAscii(const std::wstring& text, const std::wstring& lower)
{
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(),
                      [](wchar_t a, wchar_t b)
                      { return (a >= L'A' && a <= L'Z' ? a - L'A' + L'a' : a) == b; });
}
} // namespace

UserDataFileKind_t UserDataFileKind(const std::wstring& path)
{
    const std::wstring extension = win::WPath_t(path).Extension();
    if (SameAscii(extension, L".gpx"))
        return UserDataFileKind_t::eGpx;
    if (SameAscii(extension, L".adm"))
        return UserDataFileKind_t::eAdm;
    return UserDataFileKind_t::eOther;
}

bool HoldsUserData(const XferTypes_t& types)
{
    return types.Waypoints() || types.Routes() || types.Tracks();
}

std::wstring TransferText(const wchar_t* english)
{
    return win::WResourceString_t(win::ResourceId_t(english, scTable), __FILE__, __LINE__).Str();
}

CommunicationsError_t UnreadFitFileError(const char* file, std::uint16_t line,
                                         const std::wstring& path)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"\n\nThe FIT file %1$@ gave nothing: it could not be read, failed its "
                          L"integrity check or could not be decoded.",
                          scTable),
        __FILE__, __LINE__);
    return CommunicationsError_t(file, line, text.Replace({path}, __FILE__, __LINE__));
}

std::wstring NoSpaceText(const std::wstring& name)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"There is not enough free disk space on %1$@.\nPlease free up some "
                          L"space and try again.",
                          scTable),
        __FILE__, __LINE__);
    return text.Replace({name}, __FILE__, __LINE__);
}

std::wstring GeoCachesText()
{
    return TransferText(L"There was a problem preparing GeoCaches for transfer to the Orvelt "
                        L"device.\n\nIf you continue to experience problems, please contact "
                        L"Orvelt customer support.");
}

void TellAndEnd(tui::MessageBoxIntf_t& messageBox, const std::function<std::wstring()>& text)
{
    try
    {
        messageBox.Ask(text(), tui::gcStyleWarning);
    }
    catch (...)
    {
    }
    throw glo::ExitThread_t();
}

std::uint32_t TransferProgressTotal(std::uint64_t size)
{
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(size, std::numeric_limits<std::uint32_t>::max()));
}
} // namespace odx
