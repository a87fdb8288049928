#include "ZIP/zip_EntryPath.h"

#include "NET/net_CommonUtilities.h"
#include "ZIP/zip_Exception.h"
#include "ZIP/zip_Utilities.h"

#include <algorithm>

namespace zip
{
namespace
{
[[noreturn]] void Refuse(std::uint16_t line)
{
    throw InvalidZipFileFormatException_t(__FILE__, line);
}

// A control character (C0, DEL, C1), which the name's decoding refuses too.
bool IsControl(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Every part of the name, folder or file, decoded or not: a control would write a line of its
// own wherever the name is shown or logged.
bool IsSafeComponent(const std::wstring& component)
{
    return !component.empty() && component != L"." && component != L".." &&
           component.find_first_of(L"/\\") == std::wstring::npos &&
           std::none_of(component.begin(), component.end(), IsControl);
}
} // namespace

EntryPath_t ResolveEntryName(const std::wstring& name, const std::wstring& outputFolder,
                             bool decode)
{
    std::wstring relative = name;
    std::replace(relative.begin(), relative.end(), L'\\', L'/');
    const std::wstring folder = RemoveTrailingSlash(outputFolder);
    if (!folder.empty() && relative.size() > folder.size() + 1 &&
        relative.compare(0, folder.size(), folder) == 0 && relative[folder.size()] == L'/')
        relative.erase(0, folder.size() + 1);

    EntryPath_t path;
    std::size_t start = 0;
    for (std::size_t slash = relative.find(L'/'); slash != std::wstring::npos;
         slash = relative.find(L'/', start))
    {
        std::wstring component = relative.substr(start, slash - start);
        if (!IsSafeComponent(component))
            Refuse(__LINE__);
        path.mFolders.push_back(std::move(component));
        start = slash + 1;
    }
    path.mName = relative.substr(start);
    if (path.mName.empty())
    {
        if (path.mFolders.empty())
            Refuse(__LINE__);
        return path;
    }
    // A name that does not decode comes back empty and is refused below.
    if (decode)
        path.mName = net::UriDecodeParam(path.mName, net::Controls_t::eRefused);
    if (!IsSafeComponent(path.mName))
        Refuse(__LINE__);
    return path;
}

std::wstring JoinEntryPath(const std::wstring& outputFolder, const EntryPath_t& path)
{
    std::wstring joined = RemoveTrailingSlash(outputFolder);
    for (const std::wstring& folder : path.mFolders)
        joined += L"/" + folder;
    return joined + L"/" + path.mName;
}
} // namespace zip
