/*
 * Builds the version report from the application's fact table and the resource folder.
 */
#include "app_Version.h"

#include "GLO/glo_String.h"
#include "WIN/win_AppInfo.h"
#include "WIN/win_ResourceFolder.h"

namespace app
{
VersionReport_t VersionReport()
{
    const win::StringTable_t info = win::AppInfo();
    // A missing key gives an empty string, so the first line is written even when no facts were
    // read.
    const auto value = [&info](const wchar_t* key)
    {
        const auto found = info.find(key);
        return found == info.end() ? std::string() : glo::Utf8(found->second);
    };
    VersionReport_t report;
    report.mText = value(win::gcInfoProductName) + " " + value(win::gcInfoVersion) + "\n";
    const std::filesystem::path folder = win::ResourceFolder();
    // Both are needed: a folder whose facts lack the internal name counts as not found.
    report.mResourcesFound = !folder.empty() && info.count(win::gcInfoInternalName) > 0;
    report.mText += report.mResourcesFound
                        ? "Resources: " + folder.string() + "\n"
                        : "The resource folder was not found: Kelvane is not installed whole.\n";
    return report;
}
} // namespace app
