#pragma once
// What the tests of an adventure's items make: an adventure in a package folder of a scratch
// folder, photos with a capture time in their EXIF block, overlay records naming files, and a
// router that notes which routes it regenerated.

#include "ADV/adv_Adventure.h"
#include "ADV/adv_RouteRegeneration.h"
#include "ADV/tests/adv_TestRecords.h"
#include "ADV/tests/adv_TestSettings.h"
#include "ART/art_DirectRouter.h"
#include "ART/art_RouteAborted.h"
#include "GLO/glo_String.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/overlays/odb_DegreesBox.h"
#include "ODB/overlays/odb_JnxOverlayData.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "WIN/tests/win_TestTree.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace adv::test
{
// A 1x1 JPEG whose EXIF block holds the capture time ("YYYY:MM:DD hh:mm:ss", the
// DateTimeOriginal tag), its folders made on the way; returns its path.
inline std::wstring WriteJpeg(const std::filesystem::path& path,
                              const std::string& captured = "2013:07:04 09:05:03")
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(0x336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // APP1: "Exif", then a little-endian TIFF block: IFD0 with the pointer to the EXIF IFD,
    // the EXIF IFD with DateTimeOriginal (ASCII, 20 bytes), then the text.
    std::string tiff = std::string("II\x2a\x00\x08\x00\x00\x00", 8);
    const auto le16 = [&](std::uint16_t v) { tiff += {char(v & 0xff), char(v >> 8)}; };
    const auto le32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            tiff += char((v >> (8 * i)) & 0xff);
    };
    le16(1);
    le16(0x8769), le16(4), le32(1), le32(26);
    le32(0);
    le16(1);
    le16(0x9003), le16(2), le32(20), le32(44);
    le32(0);
    tiff += captured;
    tiff.resize(64, '\0');
    const std::string exif = std::string("Exif\0\0", 6) + tiff;
    const std::size_t length = exif.size() + 2;
    std::string segment = {char(0xff), char(0xe1), char(length >> 8), char(length & 0xff)};
    segment += exif;
    std::string jpeg(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    jpeg.insert(2, segment);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << jpeg;
    return glo::FromUtf8(path.string());
}

// The capture time of WriteJpeg's default, read as UTC (the tests pin TZ).
inline glo::Time_t DefaultCaptureTime()
{
    return glo::Time_t(1372928703);
}

// An adventure of the id whose package folder is "<name>/" in the scratch folder, its photos
// in the package's "Photos/".
inline std::unique_ptr<adv::Adventure_t> PackagedAdventure(const tst::ScratchFolder_t& folder,
                                                           const std::string& name = "trip.adb")
{
    auto adventure = std::make_unique<adv::Adventure_t>("trip", folder.W(name));
    adventure->InitializePaths(folder.W(name));
    return adventure;
}

inline odb::JnxOverlayData_t JovlOfFile(const std::wstring& file)
{
    return odb::JnxOverlayData_t(file, L"Name", L"", L"", L"", 0, geo::Box_t(), {}, 2, false, 0, 0,
                                 0, 30);
}

inline odb::KmlGroundOverlay_t GovlOfFile(const std::wstring& file, const std::wstring& image)
{
    using Opt = glo::Optional_t<double>;
    const odb::KmlGroundOverlay_t boxed(
        {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
        odb::DegreesBox_t(Opt(1.0), Opt(0.0), Opt(1.0), Opt(0.0), Opt()));
    return odb::KmlGroundOverlay_t(boxed, file, image);
}

// A KML overlay in the folder listing the ground overlays.
inline odb::KmlOverlayData_t KovlInFolder(const odb::GroundOverlayMap_t& govls,
                                          const std::wstring& folder)
{
    odb::KmlOverlayData_t data = odb::test::Listing(govls);
    data.FolderPath(folder);
    return data;
}

// A router with straight legs that notes the first via of each route it regenerates, and
// reports an abort at the route whose first via is named so.
class NotingRouter_t : public art::DirectRouter_t
{
public:
    NotingRouter_t(odb::Route_t& route, odb::Database_t& database, std::vector<std::wstring>& noted,
                   const std::wstring& abortAt)
        : art::DirectRouter_t(route, database), mNoted(noted), mAbortAt(abortAt)
    {
    }
    void regenerate() override
    {
        const std::wstring first = mRoute.via_begin()->WaypointId().Name();
        mNoted.push_back(first);
        if (first == mAbortAt)
            throw art::RouteAborted_t(__FILE__, __LINE__);
        art::DirectRouter_t::regenerate();
    }

private:
    std::vector<std::wstring>& mNoted;
    std::wstring mAbortAt;
};

// Installs a NotingRouter_t for its life.
class NotingRouters_t
{
public:
    explicit NotingRouters_t(const std::wstring& abortAt = std::wstring())
    {
        mPrevious = adv::SetRouterFactory(
            [this, abortAt](odb::Route_t& route, odb::Database_t& database)
            { return std::make_unique<NotingRouter_t>(route, database, mNoted, abortAt); });
    }
    ~NotingRouters_t() { adv::SetRouterFactory(mPrevious); }
    NotingRouters_t(const NotingRouters_t&) = delete;
    NotingRouters_t& operator=(const NotingRouters_t&) = delete;

    std::vector<std::wstring> mNoted;

private:
    adv::RouterFactory_t mPrevious;
};
} // namespace adv::test
