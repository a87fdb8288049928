// The schema table and the version tests of a root namespace.
#include "GPXEX/gpxex_Namespaces.h"

#include "GPXEX/gpxex_Constants.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using namespace gpxex;

// Adding, removing or moving a schema changes this test, since the position in the table is part
// of what it checks.
TEST(SupportedNamespaces, ElevenSchemasInLoadOrder)
{
    const xml::OrderedNamespaces_t table = SupportedNamespaces();
    std::wstring names;
    for (const xml::NamespaceResource_t& entry : table)
    {
        // Joining the names into one text lets a single comparison cover number, spelling and
        // order; the blank after each name also ends the expected text.
        names += entry.second.Name() + L" ";
        EXPECT_TRUE(entry.second.Section().empty());
        // Needs the resource variable to be set before the test runs, as a path cannot be built
        // from a null pointer.
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::path(std::getenv("KELVANE_RESOURCES")) /
                                    win::FsPath(entry.second.Name())));
    }
    EXPECT_EQ(names, L"GPXv11.xsd RedAvuvirudozv2.xsd RedAvuvirudozv3.xsd "
                     L"TrackPointExtensionv1.xsd TripExtensionsv1.xsd WaypointExtensionv1.xsd "
                     L"PressureExtensionv1.xsd PowerExtensionv1.xsd "
                     L"TripMetaDataExtensionsv1.xsd ViaPointTransportationModeExtensionsv1.xsd "
                     L"CreationTimeExtensionv1.xsd ");
    // Ties the namespaces at both ends to their schemas, GPX 1.1 being the first.
    EXPECT_EQ(table.front().first, gcGpx11Namespace);
    EXPECT_EQ(table.back().first, gcCTX1Namespace);
}

TEST(VerifyGpx, OnlyTheExactNamespace)
{
    // Differs from the real namespace only in the case of "gpx"; the next one only by a slash at
    // the end, which a comparison of prefixes would let through.
    const xml::XercesString_t lower = xml::WideToXerces(L"http://www.topografix.com/gpx/1/1");
    const xml::XercesString_t longer = xml::WideToXerces(L"http://www.topografix.com/GPX/1/1/");
    EXPECT_TRUE(VerifyGpx11(gcGpx11Namespace));
    EXPECT_TRUE(VerifyGpx10(gcGpx10Namespace));
    EXPECT_FALSE(VerifyGpx11(gcGpx10Namespace));
    EXPECT_FALSE(VerifyGpx10(gcGpx11Namespace));
    EXPECT_FALSE(VerifyGpx11(lower));
    EXPECT_FALSE(VerifyGpx11(longer));
    // A root without a namespace is an ordinary input and must give false for both versions.
    EXPECT_FALSE(VerifyGpx11(xml::OptXercesString_t()));
    EXPECT_FALSE(VerifyGpx10(xml::OptXercesString_t()));
}
} // namespace
