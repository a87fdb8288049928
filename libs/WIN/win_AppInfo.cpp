/*
 * Merges the resource file's entries with the facts compiled into the build.
 */
#include "WIN/win_AppInfo.h"

#include "WIN/win_ResourceFolder.h"

#include "GLO/glo_String.h"

namespace win
{
StringTable_t AppInfo()
{
    const std::filesystem::path folder = ResourceFolder();
    StringTable_t info = folder.empty() ? StringTable_t() : ReadStringTable(folder / "AppInfo.txt");
    // Set after reading, so build facts override equal keys in the file.
    info[gcInfoProductName] = glo::wstring(KELVANE_PRODUCT_NAME, gcEncodingAscii);
    info[gcInfoIdentifier] = glo::wstring(KELVANE_BUNDLE_ID, gcEncodingAscii);
    std::wstring version = glo::wstring(KELVANE_VERSION, gcEncodingAscii);
    // The lookup adds an empty entry if the key is missing; the erase below removes it.
    if (const std::wstring& type = info[gcInfoBuildType]; !type.empty())
        version += L' ' + type;
    info[gcInfoVersion] = version;
    info.erase(gcInfoBuildType);
    return info;
}
} // namespace win
