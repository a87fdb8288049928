/*
 * Hands out the folder paths of the workspace and turns a record's text into file names that can
 * be joined to them. The two checks complement each other: FileNameOf makes one harmless path
 * component out of the text, and CheckedInside judges the joined path as a whole.
 */
#include "ODB/workspace/odb_WorkspaceFolders.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/workspace/odb_GeotaggedPhotos.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_PathContainment.h"

namespace odb
{
namespace
{
// The workspace in force at the first call, with the folder: a function-local static per
// folder keeps it, made once even when threads ask at once.
std::wstring InWorkspace(const wchar_t* folder)
{
    return win::AppWorkspace() + folder + L"/";
}
} // namespace

const std::wstring& JnxFilesPath()
{
    static const std::wstring path = InWorkspace(gcJnxOverlaysFolder);
    return path;
}

const std::wstring& KmlFilesPath()
{
    static const std::wstring path = InWorkspace(gcKmlOverlaysFolder);
    return path;
}

const std::wstring& ActivityImagesFilePath()
{
    static const std::wstring path = InWorkspace(gcActivityImagesFolder);
    return path;
}

const std::wstring& GeoTaggedPhotosFilePath()
{
    static const std::wstring path = InWorkspace(gcGeotaggedPhotosFolder);
    return path;
}

const std::wstring& SonarRecordingsFolderPath()
{
    static const std::wstring path = InWorkspace(gcRecordedSonarFolder);
    return path;
}

std::wstring FileNameOf(const std::wstring& name, const std::wstring& extension)
{
    const auto clean = [](std::wstring text)
    {
        for (wchar_t& c : text)
            if (c == L'/' || c == L'\\' || c < 0x20 || (c >= 0x7F && c < 0xA0))
                c = L'_';
        return text;
    };
    const std::wstring suffix = clean(extension);
    const std::size_t suffixBytes = glo::Utf8(suffix).size();
    std::wstring base;
    std::size_t bytes = suffixBytes;
    for (const wchar_t c : clean(name))
    {
        // The length of the character in UTF-8, counted before it is added, so the cut never
        // splits one. With ".jnx" (4 bytes) the base gets at most 251 bytes; at a total of 254 a
        // two-byte character no longer fits and ends the loop.
        const std::size_t size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + size > gcMaxFileNameBytes)
            break;
        bytes += size;
        base += c;
    }
    const std::wstring fileName = base + suffix;
    // An empty name with an extension passes: "" and ".jpg" give ".jpg". An extension too long by
    // itself is refused, not cut.
    if (fileName.empty() || fileName == L"." || fileName == L".." ||
        suffixBytes > gcMaxFileNameBytes)
        throw glo::InvalidInput_t(L"Unusable file name: " + fileName, __FILE__, __LINE__);
    return fileName;
}

// Returns the caller's own argument, so a temporary passed as the path must not be used through
// the result after the full expression.
const std::wstring& CheckedInside(const std::wstring& folder, const std::wstring& path)
{
    if (!win::LiesStrictlyInside(folder, path))
        throw glo::InvalidInput_t(path + L" lies outside " + folder, __FILE__, __LINE__);
    return path;
}
} // namespace odb
