// The trip metadata documents of the GPX export, parsed back.
#include "OFI/ofi_TripExtensions.h"

#include "GPXEX/gpxex_TripMetaDataExtensionsv1.h"
#include "GPXEX/gpxex_Utilities.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "XML/xml_Lib.h"
#include "XML/xml_XercesString.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;

class TripExtensionsTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    ~TripExtensionsTest() override
    {
        // The map holds plain pointers, and Xerces documents are given back with release().
        // Clearing the map alone would leak them.
        for (auto& [id, document] : documents)
            document->release();
    }

    // The list name is the trip name with a suffix, so a document that took its trip name from the
    // list's name would fail the checks.
    std::int32_t Day(const std::wstring& trip, std::uint32_t number,
                     const glo::Optional_t<glo::Time_t>& date)
    {
        return library.AddList(
            TripDayList_t(odb::Name_t(trip + L" - Day"), odb::Name_t(trip), number, date, 1));
    }

    // The documents of the route, parsed back.
    std::vector<std::unique_ptr<tmdx1::TripMetaDataExtension_t>> Read(const std::wstring& route)
    {
        std::vector<std::unique_ptr<tmdx1::TripMetaDataExtension_t>> read;
        // A route can have several entries in the map, so all of them are returned and the tests
        // can insist on exactly one. A route without a document gives an empty vector.
        const auto [first, last] = documents.equal_range(Named(route));
        for (auto entry = first; entry != last; ++entry)
        {
            const xercesc::DOMElement* root = entry->second->getDocumentElement();
            EXPECT_EQ(xml::XercesToWide(root->getLocalName()), L"TripMetaData");
            EXPECT_EQ(xml::XercesToWide(root->getPrefix()), L"tmd");
            EXPECT_EQ(xml::XercesToWide(root->getNamespaceURI()),
                      xml::XercesToWide(gpxex::gcTmdx1Namespace));
            // Parsing only reads the DOM document; it stays in the map and is still released by
            // the destructor.
            read.push_back(tmdx1::TripMetaData(*entry->second));
        }
        return read;
    }

    // Declared first, so it is constructed before the library and the documents and destroyed
    // after them. The documents are released in the destructor body, while this member still
    // exists.
    const xml::Lib_t lib;
    Database_t library{geographic};
    gpxex::Document11_t::RouteDocuments_t documents;
};

TEST_F(TripExtensionsTest, OneDocumentPerDayRouteWithTheDaysNameNumberAndDate)
{
    const std::int32_t dated = Day(L"Alps", 2, glo::Time_t(1700000000L));
    const std::int32_t undated = Day(L"Coast", 5, {});
    library.AddRouteToList(Named(L"AB"), dated);
    library.AddRouteToList(Named(L"CD"), undated);
    GetTripExtensions(geographic, library, documents);

    ASSERT_EQ(documents.size(), 2u);
    const auto ab = Read(L"AB");
    ASSERT_EQ(ab.size(), 1u);
    EXPECT_EQ(ab[0]->TripName(), L"Alps");
    // Number and date are optional elements. The assertion ends the test when one is missing, so
    // the dereference after it is not reached.
    ASSERT_TRUE(ab[0]->DayNumber().present());
    EXPECT_EQ(*ab[0]->DayNumber(), 2u);
    ASSERT_TRUE(ab[0]->Date().present());
    EXPECT_EQ(gpxex::DateTimeConvert(*ab[0]->Date()).Get(), 1700000000);
    const auto cd = Read(L"CD");
    ASSERT_EQ(cd.size(), 1u);
    EXPECT_EQ(cd[0]->TripName(), L"Coast");
    // A day without a date leaves the element out; no substitute date is written.
    EXPECT_FALSE(cd[0]->Date().present());
}

TEST_F(TripExtensionsTest, ARouteOfTwoDaysTakesTheLowerListId)
{
    const std::int32_t first = Day(L"First", 1, {});
    const std::int32_t second = Day(L"Second", 1, {});
    // The day with the higher id gets the route first, so the result cannot be explained by the
    // order in which the route was added.
    library.AddRouteToList(Named(L"AB"), second);
    library.AddRouteToList(Named(L"AB"), first);
    GetTripExtensions(geographic, library, documents);
    const auto ab = Read(L"AB");
    ASSERT_EQ(ab.size(), 1u);
    EXPECT_EQ(ab[0]->TripName(), L"First");
}

TEST_F(TripExtensionsTest, RoutesOfNoTripDayGetNoDocument)
{
    const std::int32_t plain = AddNamedList(library, L"Plain");
    library.AddRouteToList(Named(L"AB"), plain);
    GetTripExtensions(geographic, library, documents);
    EXPECT_TRUE(documents.empty());
    // Now a trip day exists but has no route, while AB still belongs to the plain list only. A
    // trip day somewhere in the library must not be enough for a document.
    Day(L"Alps", 1, {});
    GetTripExtensions(geographic, library, documents);
    EXPECT_TRUE(documents.empty());
}
} // namespace
