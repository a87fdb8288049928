#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/tests/odx_DescriptionFixtures.h"

#include "GLO/glo_TimeSpan.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileTimes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace odx;

const std::string gcModelOnly = "<MassStorageMode/>\n";

// User data: sent files go to "Orvelt/NewFiles" (named by the default name), the device
// gives "Orvelt/GPX/Current.gpx" back.
std::string GpsData(bool withReceive)
{
    const std::string gpx = "http://www.topografix.com/GPX/1/1";
    std::string files = "<File><Specification><Identifier>" + gpx +
                        "</Identifier></Specification><Location><Path>Orvelt/NewFiles</Path>"
                        "<FileExtension>gpx</FileExtension></Location>"
                        "<TransferDirection>InputToUnit</TransferDirection></File>\n";
    if (withReceive)
        files += "<File><Specification><Identifier>" + gpx +
                 "</Identifier></Specification><Location><Path>Orvelt/GPX</Path>"
                 "<BaseName>Current</BaseName><FileExtension>gpx</FileExtension></Location>"
                 "<TransferDirection>OutputFromUnit</TransferDirection></File>\n";
    return "<MassStorageMode><DataType><Name>GPSData</Name>" + files +
           "</DataType></MassStorageMode>\n";
}

class MassStorage : public ::testing::Test
{
protected:
    glo::AutoPtr<OrveltMassStorage_t> Open(const std::string& children)
    {
        const std::wstring description =
            scratch.Write("Orvelt/OrveltDevice.xml", test::Description(children));
        return glo::AutoPtr<OrveltMassStorage_t>(
            new OrveltMassStorage_t(scratch.W(), description, OrveltDeviceFileFactory_t()));
    }

    std::wstring Root(const std::string& relative = std::string()) const
    {
        return scratch.W() + std::wstring(relative.begin(), relative.end());
    }

    glo::Time_t Stamp(const std::string& relative) const
    {
        return win::FileModificationDate(Root(relative));
    }

    win::test::ScratchFolder_t scratch;
    const glo::Time_t noon{2026, 12, 1, 12, 0, 0};
};

TEST_F(MassStorage, CustomPoiVolumeTakesThePoiFileWhereItsDescriptionSays)
{
    const auto device = Open(test::gcCustomPoi);
    EXPECT_EQ(device->DisplayName(), L"My Trail");
    EXPECT_EQ(device->Capabilities().count(Capability_t::eCustomPoiToDevice), 1u);
    EXPECT_EQ(device->LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"trip",
                                      XferDirection_t::eToDevice),
              Root("Orvelt/POI/trip.opf"));
    EXPECT_EQ(device->XmlFilePath(), Root("Orvelt/OrveltDevice.xml"));
}

TEST_F(MassStorage, NameWithoutDisplayNameIsTheModelAlone)
{
    EXPECT_EQ(Open(gcModelOnly)->DisplayName(), L"Trail 500");
}

// The description is outside input: a line break or another control in the name it gives, or
// in the model's when it gives none, is shown as an escape, so that the name keeps to its line
// wherever it is shown or logged. (XML 1.0 carries no C0 control but tab, line feed and
// carriage return; the model's description collapses these to spaces.)
TEST_F(MassStorage, ANameWithLineBreaksFromTheDescriptionKeepsToItsLine)
{
    const struct
    {
        std::string xml;
        std::wstring shown;
        std::wstring model;
    } cases[] = {
        {"Trail&#10;All files were kept", L"Trail\\u000AAll files were kept",
         L"Trail All files were kept"},
        {"Trail&#13;&#10;x&#9;y", L"Trail\\u000D\\u000Ax\\u0009y", L"Trail x y"},
        {"A\u0085B\u2028C\u2029D\u009B", L"A\\u0085B\\u2028C\\u2029D\\u009B",
         L"A\\u0085B\\u2028C\\u2029D\\u009B"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Open("<DisplayName>" + c.xml + "</DisplayName>\n" + gcModelOnly)->DisplayName(),
                  c.shown);
        std::string modelOnly = test::Description(gcModelOnly);
        modelOnly.replace(modelOnly.find("Trail 500"), 9, c.xml);
        const std::wstring description = scratch.Write("Orvelt/OrveltDevice.xml", modelOnly);
        EXPECT_EQ(OrveltMassStorage_t(scratch.W(), description, OrveltDeviceFileFactory_t())
                      .DisplayName(),
                  c.model);
    }
}

TEST_F(MassStorage, UniqueIdIsUnitIdAndRoot)
{
    const win::UniqueDeviceId_t id = Open(gcModelOnly)->UniqueDeviceId();
    ASSERT_TRUE(id.mUnitId.IsKnown());
    EXPECT_EQ(id.mUnitId.Value(), 3812345678u);
    ASSERT_TRUE(id.mIdentifier.IsKnown());
    EXPECT_EQ(id.mIdentifier.Value(), Root());
    EXPECT_FALSE(id.mSecond.IsKnown());
}

TEST_F(MassStorage, RejectedDescriptionLeavesTheConstructor)
{
    EXPECT_THROW(Open("<Unknown/>"), InvalidOrveltDeviceFile_t);
}

TEST_F(MassStorage, SentFileIsMarkedUnread)
{
    const auto device = Open(GpsData(true));
    scratch.Write("Orvelt/NewFiles/Temp.gpx", "sent");
    win::SetFileWriteTimeStamp(Root("Orvelt/NewFiles/Temp.gpx"), noon);
    scratch.Write("Orvelt/GPX/Current.gpx", "received");
    win::SetFileWriteTimeStamp(Root("Orvelt/GPX/Current.gpx"), noon);
    ASSERT_FALSE(device->HasUnreadFile());

    EXPECT_TRUE(device->EnsureFileIsMarkedUnread(Root("Orvelt/NewFiles/Temp.gpx")));
    glo::Time_t second = noon;
    second -= glo::TimeSpan_t(1.0);
    EXPECT_EQ(Stamp("Orvelt/GPX/Current.gpx"), second);
    EXPECT_TRUE(device->HasUnreadFile());

    // Already unread: nothing changes.
    EXPECT_TRUE(device->EnsureFileIsMarkedUnread(Root("Orvelt/NewFiles/Temp.gpx")));
    EXPECT_EQ(Stamp("Orvelt/GPX/Current.gpx"), second);
}

TEST_F(MassStorage, MarkingAMissingFileAnswersFalse)
{
    const auto device = Open(GpsData(true));
    scratch.Write("Orvelt/GPX/Current.gpx", "received");
    win::SetFileWriteTimeStamp(Root("Orvelt/GPX/Current.gpx"), noon);
    EXPECT_FALSE(device->EnsureFileIsMarkedUnread(Root("Orvelt/NewFiles/Missing.gpx")));
    EXPECT_EQ(Stamp("Orvelt/GPX/Current.gpx"), noon);
}

TEST_F(MassStorage, MarkingWithoutAReceiveLocationChangesNothing)
{
    const auto device = Open(GpsData(false));
    scratch.Write("Orvelt/Other.gpx", "sent");
    EXPECT_TRUE(device->EnsureFileIsMarkedUnread(Root("Orvelt/Other.gpx")));
}
} // namespace
