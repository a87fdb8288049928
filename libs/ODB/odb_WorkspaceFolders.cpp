#include "ODB/odb_WorkspaceFolders.h"

#include "WIN/win_AppWorkspace.h"
#include "WIN/win_PathContainment.h"

namespace odb
{
namespace
{
const std::wstring& Kept(std::wstring& path, const wchar_t* folder)
{
    if (path.empty())
        path = win::AppWorkspace() + folder + L"/";
    return path;
}
} // namespace

const std::wstring& JnxFilesPath()
{
    static std::wstring path;
    return Kept(path, gcJnxOverlaysFolder);
}

const std::wstring& KmlFilesPath()
{
    static std::wstring path;
    return Kept(path, gcKmlOverlaysFolder);
}

const std::wstring& ActivityImagesFilePath()
{
    static std::wstring path;
    return Kept(path, gcActivityImagesFolder);
}

const std::wstring& SonarRecordingsFolderPath()
{
    static std::wstring path;
    return Kept(path, gcRecordedSonarFolder);
}

bool LiesStrictlyInside(const std::wstring& folder, const std::wstring& path)
{
    return !path.empty() && win::LiesInside(folder, path) && !win::LiesInside(path, folder);
}
} // namespace odb
