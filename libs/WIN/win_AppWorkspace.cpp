/*
 * Converts between absolute paths and paths stored relative to the workspace, and keeps the
 * workspace choice in two settings. Each change of workspace saves the one being left, so that
 * AbsoluteToRelativePath still recognises paths stored under it. RelativeToAbsolutePath goes the
 * other way and places the result under the workspace in force, and ToWorkspaceAbsolutePath chains
 * the two to carry old paths over. Joins with the workspace go through InWorkspace, which refuses
 * paths that climb out.
 */
#include "WIN/win_AppWorkspace.h"

#include "GLO/glo_Text.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileException.h"
#include "WIN/win_RegValue.h"
#include "WIN/win_SpecialFolders.h"

#include <cwctype>

namespace win
{
namespace
{
RegValue_t<std::wstring>& WorkspaceSetting()
{
    static RegValue_t<std::wstring> theSetting(SettingsKey(), L"ApplicationWorkspace");
    return theSetting;
}

RegValue_t<std::wstring>& LastWorkspaceSetting()
{
    static RegValue_t<std::wstring> theSetting(SettingsKey(), L"LastApplicationWorkspace");
    return theSetting;
}

bool IsBlank(const std::wstring& text)
{
    return glo::TrimWhiteSpace(text).empty();
}

std::wstring DefaultWorkspace()
{
    return AppDataPath(AppMetaData().ProductName());
}

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

// Stored paths come from records and files: ".." may not climb above the workspace.
std::wstring InWorkspace(const std::wstring& workspace, const std::wstring& path)
{
    // Counts how deep the path is below the workspace. "a/../b" goes 1, 0, 1 and passes;
    // "a/../../b" goes 1, 0, -1 and throws, even though its last component would go down again.
    long depth = 0;
    std::size_t start = 0;
    // The comparison includes the end, where the last component is empty and not counted; start
    // then passes the size and the loop ends.
    while (start <= path.size())
    {
        std::size_t end = path.find(L'/', start);
        if (end == std::wstring::npos)
            end = path.size();
        const std::wstring_view component(path.data() + start, end - start);
        if (component == L"..")
        {
            if (--depth < 0)
                throw FileError_t(__FILE__, __LINE__, path);
        }
        else if (!component.empty() && component != L".")
            ++depth;
        start = end + 1;
    }
    // A chosen folder is usually stored without its trailing "/".
    const bool joined =
        workspace.empty() || path.empty() || IsSeparator(workspace.back()) || IsSeparator(path[0]);
    return joined ? workspace + path : workspace + L"/" + path;
}

// The part of the path after the first occurrence of the text, without one leading
// separator; unknown when the text does not occur.
glo::Optional_t<std::wstring> After(const std::wstring& path, const std::wstring& text)
{
    // An empty text would be found at position 0 of every path and end the caller's search with a
    // false match.
    if (path.empty() || text.empty())
        return {};
    const std::size_t at = path.find(text);
    if (at == std::wstring::npos)
        return {};
    return EnsureRelativePath(path.substr(at + text.size()));
}
} // namespace

glo::Optional_t<std::wstring> ApplicationWorkspace()
{
    const RegValue_t<std::wstring>& setting = WorkspaceSetting();
    // A setting of white space only counts as no choice, but an accepted folder is returned
    // untrimmed.
    if (!setting.IsKnown() || IsBlank(setting.Get()))
        return {};
    return setting.Get();
}

std::wstring AppWorkspace()
{
    const glo::Optional_t<std::wstring> chosen = ApplicationWorkspace();
    return chosen.IsKnown() ? chosen.Value() : DefaultWorkspace();
}

void SetAppWorkspace(const std::wstring& folder)
{
    RegValue_t<std::wstring>& last = LastWorkspaceSetting();
    // Must come before the new folder is set: afterwards AppWorkspace() would return that folder
    // and the old one would be lost. If the program stops between the two steps, the choice is
    // still the old one.
    last.Set(AppWorkspace());
    last.Flush();
    RegValue_t<std::wstring>& chosen = WorkspaceSetting();
    chosen.Set(folder);
    chosen.Flush();
    DebugServer().PrintStr(
        (L"After setting RegValue ApplicationWorkspace to " + folder + L"\n").c_str());
}

void UseDefaultAppWorkspace()
{
    RegValue_t<std::wstring>& chosen = WorkspaceSetting();
    // Without a choice the default is already in force, and the remembered workspace must not be
    // overwritten.
    if (!chosen.IsKnown())
        return;
    RegValue_t<std::wstring>& last = LastWorkspaceSetting();
    last.Set(chosen.Get());
    last.Flush();
    chosen.SetToDefault();
}

std::wstring EnsureRelativePath(const std::wstring& path)
{
    return !path.empty() && IsSeparator(path[0]) ? path.substr(1) : path;
}

namespace wsp
{
std::wstring RelativeToAbsolutePath(const std::wstring& path)
{
    const std::wstring workspace = AppWorkspace();
    if (!path.empty() && IsSeparator(path[0]))
    {
        for (const wchar_t* folder : {L"JnxFiles", L"KmlOverlays", L"GeotaggedPhotos"})
        {
            // Position 1 is right after the leading separator. With the workspace "/data/W",
            // "/JnxFiles/a.jnx" becomes "/data/W/JnxFiles/a.jnx".
            if (path.find(folder) == 1)
                return InWorkspace(workspace, path);
        }
        return path;
    }
    // A letter and a colon mark a drive path, such as "C:/Maps", which is already absolute.
    if (path.size() >= 2 && std::iswalpha(path[0]) && path[1] == L':')
        return path;

    const Version_t& version = AppMetaData().Version();
    const std::wstring database = L"Database";
    const std::wstring current = database + L"/" + std::to_wstring(version.Major()) + L"." +
                                 std::to_wstring(version.Minor()) + L"/";
    if (path.starts_with(database) && !path.starts_with(current))
    {
        // The search starts at 10, beyond "Database/" and the first character of the version
        // folder, to find the slash that ends that folder. With version 2.3 running,
        // "Database/2.1/maps/a" has it at 12 and becomes "Database/2.3/maps/a". Without such a
        // slash the path has no version folder to replace and is joined unchanged.
        const std::size_t slash = path.find(L'/', database.size() + 2);
        if (slash != std::wstring::npos)
            return InWorkspace(workspace, current + path.substr(slash + 1));
    }
    return InWorkspace(workspace, path);
}

std::wstring AbsoluteToRelativePath(const std::wstring& path)
{
    // No folder holds the empty path: it stays as it is, without reading the settings.
    if (path.empty())
        return path;
    // The candidates go from the most specific to the loosest, and the first that occurs in the
    // path wins.
    if (const auto chosen = ApplicationWorkspace(); chosen.IsKnown())
    {
        if (const auto relative = After(path, chosen.Value()); relative.IsKnown())
            return relative.Value();
    }
    const RegValue_t<std::wstring>& last = LastWorkspaceSetting();
    if (last.IsKnown() && !IsBlank(last.Get()))
    {
        if (const auto relative = After(path, last.Get()); relative.IsKnown())
            return relative.Value();
    }
    // The bare product name comes last because it can match anywhere in a path, for example below
    // a different home folder.
    for (const std::wstring& text : {DefaultWorkspace(), AppMetaData().ProductName()})
    {
        if (const auto relative = After(path, text); relative.IsKnown())
            return relative.Value();
    }
    return path;
}

std::wstring ToWorkspaceAbsolutePath(const std::wstring& path)
{
    // With "/old/W" remembered and "/new/W" chosen, "/old/W/Maps/a" becomes "Maps/a" and then
    // "/new/W/Maps/a". A rooted path that matches no workspace usually passes through both steps
    // unchanged.
    return RelativeToAbsolutePath(AbsoluteToRelativePath(path));
}
} // namespace wsp
} // namespace win
