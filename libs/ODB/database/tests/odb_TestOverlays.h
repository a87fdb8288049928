#pragma once
// The workspace of the overlay tests: one folder for the whole process, since the overlay
// folders keep the workspace of their first use.

#include "ODB/database/odb_Observer.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "ODB/overlays/odb_OverlayIds.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_FsPath.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace odb::test
{
inline KmlOverlayDataId_t K(const std::wstring& name)
{
    return KmlOverlayDataId_t(Name_t(name));
}

inline JnxOverlayDataId_t J(const std::wstring& name)
{
    return JnxOverlayDataId_t(Name_t(name));
}

// The bytes of the file.
inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::filesystem::path OverlayWorkspace()
{
    const std::filesystem::path folder = win::test::TestTree().Root() / "work" / "overlays";
    std::filesystem::create_directories(folder);
    win::SetAppWorkspace(win::WidePath(folder) + L"/");
    return folder;
}

// A JPEG or PNG image file of the size, in one colour, its folders made on the way.
inline void SaveImage(const std::filesystem::path& path, int width, int height,
                      const char* format = "PNG")
{
    std::filesystem::create_directories(path.parent_path());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), format));
}

// A ground overlay over the box of 0 to 1 degrees, with the draw order when given.
inline KmlGroundOverlay_t BoxedGroundOverlay(const glo::Optional_t<std::int32_t>& drawOrder = {})
{
    using Degrees_t = glo::Optional_t<double>;
    return KmlGroundOverlay_t(
        {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, drawOrder,
        DegreesBox_t(Degrees_t(1.0), Degrees_t(0.0), Degrees_t(1.0), Degrees_t(0.0), Degrees_t()));
}

// A KML overlay that lists the ground overlays of the map.
inline KmlOverlayData_t Listing(const GroundOverlayMap_t& govls)
{
    KmlOverlayData_t data;
    KmlOverlayData_t::GroundOverlayIds_t ids;
    for (const auto& entry : govls)
        ids.insert(entry.first);
    data.GroundOverlayIds(ids);
    return data;
}
} // namespace odb::test
