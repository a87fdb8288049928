/*
 * Turns a broken map installation into an alert, an optional look at the bundle and the end of the
 * process. HandleBadProduct takes the installed handler, or the logging one when none is set, and
 * asks it through Alert. On true, RevealBadProduct picks between Reveal and OpenFolder before Exit
 * is called. The installed handler is held by plain pointer, so it must stay alive while it is
 * installed.
 */
#include "TDB/linux/tdb_BadProduct.h"

#include "TDB/tdb_Exception.h"

#include "WIN/win_DebugServer.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SpecialFolders.h"

#include <cstdlib>

namespace tdb
{
namespace
{
class LoggingBadProductHandler_t : public BadProductHandlerIntf_t
{
public:
    bool Alert(const BadProductAlert_t& alert) override
    {
        win::DebugServer().PrintStr(
            (alert.mMessage + L": " + alert.mInformativeText + L"\n").c_str());
        // Nobody can press the button here; false keeps HandleBadProduct from trying to reveal
        // anything.
        return false;
    }
    void Reveal(const std::wstring&) override {}
    void OpenFolder(const std::wstring&) override {}
    void Exit(int status) override { std::exit(status); }
};

BadProductHandlerIntf_t* gBadProductHandler = nullptr;

std::wstring BadProductText(const wchar_t* key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"TDB_linux"), __FILE__, __LINE__).Str();
}

std::wstring BadProductPathTrimmed(std::wstring path)
{
    // A lone "/" is kept, so the root does not turn into an empty path: "/a//" gives "/a".
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

// The folder holding the path; empty when the path has no "/".
std::wstring ParentOfBadProduct(const std::wstring& path)
{
    const std::wstring trimmed = BadProductPathTrimmed(path);
    const auto slash = trimmed.rfind(L'/');
    if (slash == std::wstring::npos)
        return std::wstring();
    // "/Maps" gives "/", and "/" gives itself, so climbing an absolute path ends at the root and
    // not at an empty text.
    return slash == 0 ? std::wstring(L"/") : trimmed.substr(0, slash);
}

void RevealBadProduct(BadProductHandlerIntf_t& handler, const std::wstring& folderPath)
{
    const glo::Optional_t<std::wstring> maps = win::UsersAppSupportPath(L"Maps");
    // The first component below the maps folder: the bundle.
    if (maps.IsKnown() && !folderPath.empty())
    {
        const std::wstring root = BadProductPathTrimmed(maps.Value()) + L"/";
        if (folderPath.starts_with(root) && folderPath.size() > root.size())
        {
            // With the root "/u/Maps/", "/u/Maps/a.omap/p1/" yields "/u/Maps/a.omap". Without a
            // further "/" end is npos and substr takes the whole path.
            const auto end = folderPath.find(L'/', root.size());
            handler.Reveal(folderPath.substr(0, end));
            return;
        }
    }
    for (std::wstring path = folderPath;;)
    {
        const std::wstring parent = ParentOfBadProduct(path);
        const std::wstring grandparent = ParentOfBadProduct(parent);
        // Reached for an empty path and for a relative one that has run out of folders, such as
        // "a/b".
        if (grandparent.empty())
        {
            if (maps.IsKnown())
                handler.OpenFolder(maps.Value());
            return;
        }
        if (win::DirectoryExists(grandparent))
        {
            handler.Reveal(parent);
            return;
        }
        // The missing folder cannot be shown itself, so the walk climbs two levels: when "/x/a" is
        // missing for "/x/a/b/c", "/x" is tried next.
        path = grandparent;
    }
}
} // namespace

void InstallBadProductHandler(BadProductHandlerIntf_t* handler)
{
    gBadProductHandler = handler;
}

void HandleBadProduct(const BadProductInstallation_t& e)
{
    static LoggingBadProductHandler_t logging;
    BadProductHandlerIntf_t& handler = gBadProductHandler ? *gBadProductHandler : logging;
    const BadProductAlert_t alert{BadProductText(L"Bad map installation"), e.ProductName(),
                                  BadProductText(L"Show in File Manager")};
    if (handler.Alert(alert))
        RevealBadProduct(handler, e.ProductFolder());
    // The installation is unusable: the program cannot go on, and that is a failure.
    handler.Exit(1);
    // A handler that returns does not keep the program going.
    std::_Exit(1);
}
} // namespace tdb
