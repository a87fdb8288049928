#pragma once
// Helpers of the KML tests: the sandbox, KML texts, a PNG image and KMZ archives.

#include "WIN/tests/win_TestTree.h"
#include "ZIP/zip_ZipFile.h"

#include <string>
#include <utility>
#include <vector>

namespace kml::test
{
// A PNG image of one pixel.
inline std::string Png()
{
    static const char bytes[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
                                "\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00\x90\x77\x53"
                                "\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00"
                                "\x00\x03\x01\x01\x00\xc9\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e"
                                "\x44\xae\x42\x60\x82";
    return std::string(bytes, sizeof(bytes) - 1);
}

// A KML 2.2 file with the features inside its Document.
inline std::string Kml(const std::string& features)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>" +
           features + "</Document></kml>\n";
}

inline const std::string gcBox =
    "<LatLonBox><north>2</north><south>1</south><east>2</east><west>1</west></LatLonBox>";

// A ground overlay with the children given, in any order.
inline std::string Overlay(const std::string& children)
{
    return "<GroundOverlay>" + children + "</GroundOverlay>";
}

// A KMZ of (archive name, bytes) entries, made in the staging folder.
inline std::wstring Kmz(const win::test::ScratchFolder_t& folder, const std::string& name,
                        const std::vector<std::pair<std::string, std::string>>& entries)
{
    zip::ZipFile_t archive(folder.W(name));
    for (const auto& [entry, bytes] : entries)
    {
        const std::wstring source = folder.Write("staging/" + entry, bytes);
        const std::size_t slash = entry.rfind('/');
        archive.AddFile(source, slash == std::string::npos
                                    ? std::wstring()
                                    : std::wstring(entry.begin(), entry.begin() + slash));
    }
    archive.Zip();
    return folder.W(name);
}
} // namespace kml::test
