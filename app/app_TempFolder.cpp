#include "app_TempFolder.h"

#include "app_Texts.h"

#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"

#include <cerrno>
#include <system_error>

namespace app
{
namespace
{
std::wstring SystemText(int error)
{
    return glo::FromUtf8(std::generic_category().message(error));
}

// The folder the temporary folder is made in.
std::wstring Parent(const std::wstring& path)
{
    std::wstring parent = path;
    while (parent.size() > 1 && parent.back() == L'/')
        parent.pop_back();
    const std::size_t slash = parent.rfind(L'/');
    return slash == 0 ? L"/" : parent.substr(0, slash);
}

std::wstring Why(const win::PrivateFolderRefused_t& refused)
{
    using Refused_t = win::PrivateFolderRefused_t;
    const int error = refused.SystemError();
    switch (refused.Fault())
    {
    case Refused_t::eNotMade:
        if (error == EACCES || error == EPERM)
            return TextWith(L"it cannot be made in %1$@, which you may not write",
                            {Parent(refused.Path())});
        if (error == EROFS)
            return TextWith(L"it cannot be made in %1$@, which is on a read-only disk",
                            {Parent(refused.Path())});
        if (error == ENOENT || error == ENOTDIR)
            return TextWith(L"the folder %1$@ does not exist", {Parent(refused.Path())});
        return TextWith(L"it cannot be made (%1$@)", {SystemText(error)});
    case Refused_t::eLink:
        return Text(L"a symbolic link stands at its name, and links are not followed");
    case Refused_t::eNotFolder:
        return Text(L"a file that is not a folder stands at its name");
    case Refused_t::eNotOpened:
        return TextWith(L"it cannot be opened (%1$@)", {SystemText(error)});
    case Refused_t::eOtherOwner:
        return Text(L"it belongs to another user");
    case Refused_t::eNotPrivate:
        return TextWith(L"its access cannot be limited to you (%1$@)", {SystemText(error)});
    }
    return SystemText(error);
}
} // namespace

std::wstring TempFolderRefusedText(const win::PrivateFolderRefused_t& refused)
{
    using Refused_t = win::PrivateFolderRefused_t;
    const bool standsInTheWay = refused.Fault() == Refused_t::eLink ||
                                refused.Fault() == Refused_t::eNotFolder ||
                                refused.Fault() == Refused_t::eOtherOwner;
    return TextWith(L"Kelvane cannot start: its temporary folder %1$@ cannot be used, as "
                    L"%2$@.\n\nKelvane builds the POI file there. %3$@",
                    {refused.Path(), Why(refused),
                     standsInTheWay ? Text(L"Remove or rename what stands at that name, or set "
                                           L"TMPDIR to a folder you may write, then start "
                                           L"Kelvane again.")
                                    : Text(L"Set TMPDIR to a folder you may write, then start "
                                           L"Kelvane again.")});
}

std::optional<std::wstring> UsableTempFolder(DialogsIntf_t& dialogs)
{
    try
    {
        return win::AppTempPath();
    }
    catch (const win::PrivateFolderRefused_t& refused)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        dialogs.Tell(TempFolderRefusedText(refused));
        return std::nullopt;
    }
}
} // namespace app
