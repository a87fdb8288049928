// Whether a feature has properties to show, and their hand-over to a provider.
#include "MAP/map_NearestProperties.h"

#include "map_TestNearest.h"

#include "FIL/fil_Exception.h"

#include <gtest/gtest.h>

namespace fnd
{
// The tests only pass it along by reference and read nothing from it, so an empty type is enough.
struct ReviewResult_t
{
};
} // namespace fnd

namespace
{
using map::test::FakeNearestAccess_t;
using map::test::FakeNearestMap_t;
using map::test::NearestPointOf;

// Records the operations called, by name; a medium gone away on request.
class RecordingProvider_t : public map::PropertiesDisplayProviderIntf_t
{
public:
    // Holds the names in the order of the calls, so one comparison checks which views were shown,
    // and when.
    std::vector<std::string> calls;
    bool mediaGone = false;

    // The name is stored before the throw, so a call that fails is recorded as well. Each override
    // goes through here and ignores its arguments: the tests check which view is chosen, not what
    // it is given.
    void Called(const char* name)
    {
        calls.push_back(name);
        if (mediaGone)
            throw fil::MediaUnavailable_t(__FILE__, __LINE__, L"gone");
    }
    void ShowAddress(const std::wstring&, const geo::Position_t&, const MDB_nrst_adrs_side_type&,
                     const mpl::Map_t&) override
    {
        Called("Address");
    }
    void ShowPointInfo(const std::wstring&, const mpl::Point_t&, const MDB_upinfo_tag_type&,
                       const mpl::Map_t&) override
    {
        Called("PointInfo");
    }
    void ShowExitInfo(const std::wstring&, const geo::Position_t&, const MDB_upinfo_tag_type&,
                      const mpl::Map_t&) override
    {
        Called("ExitInfo");
    }
    void ShowRecommendedRoute(const std::wstring&, const geo::Position_t&,
                              const MDB_aux_info_tag_type&) override
    {
        Called("RecommendedRoute");
    }
    void ShowDepthHeight(const std::wstring&, const geo::Position_t&,
                         const MDB_aux_info_tag_type&) override
    {
        Called("DepthHeight");
    }
    void ShowIsolatedDanger(const std::wstring&, const geo::Position_t&, bool, std::uint16_t,
                            std::uint8_t, const MDB_aux_info_tag_type&) override
    {
        Called("IsolatedDanger");
    }
    void ShowPointInfoKind4(const std::wstring&, const geo::Position_t&, const MDB_upinfo_tag_type&,
                            const mpl::Map_t&) override
    {
        Called("PointInfoKind4");
    }
    void ShowMarineLight(const std::wstring&, const geo::Position_t&, const MDB_aux_info_tag_type&,
                         const mpl::Map_t&) override
    {
        Called("MarineLight");
    }
    void ShowMarineBuoy(const std::wstring&, const geo::Position_t&, const MDB_aux_info_tag_type&,
                        const mpl::Map_t&) override
    {
        Called("MarineBuoy");
    }
    void ShowTideStation(const std::wstring&, const geo::Position_t&, std::uint32_t,
                         const mpl::Map_t&) override
    {
        Called("TideStation");
    }
    void ShowAuxKind10(const std::wstring&, const geo::Position_t&,
                       const MDB_aux_info_tag_type&) override
    {
        Called("AuxKind10");
    }
    void ShowAuxKind12(const std::wstring&, const geo::Position_t&, const MDB_aux_info_tag_type&,
                       const mpl::Map_t&) override
    {
        Called("AuxKind12");
    }
    void ShowReserved() override { Called("Reserved"); }
    void ShowChart(const std::wstring&, const geo::Position_t&, const MDB_aux_info_tag_type&,
                   const mpl::Map_t&) override
    {
        Called("Chart");
    }
    void ShowAuxKind15(const std::wstring&, const geo::Position_t&, const MDB_aux_info_tag_type&,
                       const mpl::Map_t&) override
    {
        Called("AuxKind15");
    }
    void ShowNavaid(const std::wstring&, const mpl::Point_t&, const mpl::Map_t&) override
    {
        Called("Navaid");
    }
    void ShowText(const std::wstring&, const geo::Position_t&, const std::wstring&) override
    {
        Called("Text");
    }
    void ShowPlainPoint(const std::wstring&, const geo::Position_t&, std::uint16_t, std::uint8_t,
                        const std::wstring&) override
    {
        Called("PlainPoint");
    }
    void ShowClearance(const std::wstring&, const MDB_lcl_clear_info_tag_type&,
                       const geo::Position_t&) override
    {
        Called("Clearance");
    }
    void ShowReviewResult(const fnd::ReviewResult_t&) override { Called("ReviewResult"); }
    void Hide() override { Called("Hide"); }
};

// Makes a point with the two fields that decide its view: the aux kind, and the offset of its
// extended info. An offset of -1 means that it has none; the tests pass 8 where there is some to
// read.
mpl::Point_t PropertiesPoint(std::uint16_t type, std::uint8_t aux, std::int32_t infoOffset = -1)
{
    mpl::Point_t point = NearestPointOf(1, type);
    point.aux.cls = aux;
    point.main.info_offset = infoOffset;
    return point;
}

TEST(NearestProperties, PointsHavePropertiesByKindNavaidClearanceOrExtendedInfo)
{
    struct Case_t
    {
        const char* what;
        mpl::Point_t point;
        bool navaid, clearance;
        // Unknown means that reading the extended info fails on the scripted map.
        glo::Optional_t<std::uint8_t> extended;
        bool has;
    };
    const glo::Optional_t<std::uint8_t> unreadable;
    // The aux kind is looked at first: 3 and 7 count, but type 0x13B doesn't, even with kind 2.
    // The kind 4 row has info that can't be read and yet only answers false. Without an aux kind,
    // a navaid or a clearance is enough. With extended info its kind decides, 4 yes and 5 no, and
    // a failed read answers false even though the map has a clearance.
    const std::vector<Case_t> cases = {
        {"contour label with a depth", PropertiesPoint(0x13B, 2), false, false, 0, false},
        {"height", PropertiesPoint(0x2A, 3), false, false, 0, true},
        {"light", PropertiesPoint(0x2A, 7), false, false, 0, true},
        {"kind 4 aux", PropertiesPoint(0x2A, 4), false, false, unreadable, false},
        {"navaid", PropertiesPoint(0x2A, 0), true, false, 0, true},
        {"no info, clearance", PropertiesPoint(0x2A, 0), false, true, 0, true},
        {"no info", PropertiesPoint(0x2A, 0), false, false, 0, false},
        {"info kind 4", PropertiesPoint(0x2A, 0, 8), false, false, 4, true},
        {"info kind 5", PropertiesPoint(0x2A, 0, 8), false, false, 5, false},
        {"unreadable info", PropertiesPoint(0x2A, 0, 8), false, true, unreadable, false}};
    FakeNearestAccess_t access;
    for (const Case_t& c : cases)
    {
        // A new script for each case, so no flag carries over from the row before.
        FakeNearestMap_t s;
        s.navaid = c.navaid;
        s.clearance = c.clearance;
        s.extendedKind = c.extended;
        const mpl::Map_t map = access.Add(s);
        // The provider is null: whether a feature has properties can be asked without anything to
        // show them.
        const map::PropertiesDisplay_t display(
            glo::SmartPtr_t<map::PropertiesDisplayProviderIntf_t>(), access);
        EXPECT_EQ(display.HasProperties(c.point, map), c.has) << c.what;
    }
}

TEST(NearestProperties, LinesAndAreasCountHeightsOnlyWithAClearance)
{
    FakeNearestAccess_t access;
    for (const bool clearance : {false, true})
    {
        FakeNearestMap_t s;
        s.clearance = clearance;
        const mpl::Map_t map = access.Add(s);
        const map::PropertiesDisplay_t display(
            glo::SmartPtr_t<map::PropertiesDisplayProviderIntf_t>(), access);
        mpl::Line_t line;
        mpl::Area_t area;
        // Kinds 2 and 3 follow the map's clearance for lines and areas, while a point with aux
        // kind 3 counts without one.
        for (const std::uint8_t kind : {2, 3})
        {
            line.aux.cls = area.aux.cls = kind;
            EXPECT_EQ(display.HasProperties(line, map), clearance);
            EXPECT_EQ(display.HasProperties(area, map), clearance);
        }
        // Kind 15 counts on both passes, so it doesn't depend on the clearance.
        line.aux.cls = area.aux.cls = 15;
        EXPECT_TRUE(display.HasProperties(line, map));
        EXPECT_TRUE(display.HasProperties(area, map));
    }
}

TEST(NearestProperties, KindsAnswerByFeature)
{
    const map::PropertiesDisplay_t& display = map::PropertiesDisplay();
    // Runs past 15, the highest kind that counts, so the upper bound is checked as well as the
    // gaps at 4, 5, 13 and 14.
    for (unsigned kind = 0; kind < 20; ++kind)
    {
        const bool detail = (kind >= 6 && kind <= 12) || kind == 15;
        const bool depthHeight = kind == 2 || kind == 3;
        // With true, kinds 2 and 3 count on their own; with false they don't, as for a line or
        // area on a map without a clearance.
        EXPECT_EQ(display.HasProperties(true, static_cast<unsigned char>(kind)),
                  detail || depthHeight)
            << kind;
        EXPECT_EQ(display.HasProperties(false, static_cast<unsigned char>(kind)), detail) << kind;
    }
    MDB_upinfo_tag_type info{};
    // The same split as in the table of points above: extended info of kind 4 counts and kind 5
    // doesn't.
    info.point_class = 4;
    EXPECT_TRUE(map::HasProperties(info));
    info.point_class = 5;
    EXPECT_FALSE(map::HasProperties(info));
}

TEST(NearestProperties, WithoutAProviderNothingTouchesTheMap)
{
    FakeNearestAccess_t access;
    FakeNearestMap_t s; // its extended info cannot be read
    const mpl::Map_t map = access.Add(s);
    const map::PropertiesDisplay_t display(glo::SmartPtr_t<map::PropertiesDisplayProviderIntf_t>(),
                                           access);
    const geo::Position_t at;
    // This point has extended info, and reading it from this map would throw. No exception
    // therefore shows that the missing provider is noticed before the map is read.
    EXPECT_NO_THROW(display.DisplayProperties(L"n", PropertiesPoint(0x2A, 0, 8), map));
    // These calls carry no expectation of their own, but an exception from one of them would still
    // fail the test.
    display.DisplayProperties(L"n", mpl::Line_t(), map, at);
    display.DisplayProperties(L"n", mpl::Area_t(), map, at);
    display.DisplayProperties(L"n", MDB_nrst_adrs_side_type{}, map, at);
    display.DisplayProperties(L"n", L"text", at);
    display.DisplayReviewProperties(fnd::ReviewResult_t());
    display.HideProperties();
    // The shared display must also accept a hide with nothing shown.
    map::PropertiesDisplay().HideProperties();
}

TEST(NearestProperties, AProviderIsShownTheViewOfTheKind)
{
    FakeNearestAccess_t access;
    FakeNearestMap_t s;
    const mpl::Map_t map = access.Add(s);
    // The raw pointer is only for reading the recorded calls. The smart pointer below takes the
    // provider over, so it must not be deleted here and is valid as long as `held` lives.
    auto* provider = new RecordingProvider_t;
    const glo::SmartPtr_t<map::PropertiesDisplayProviderIntf_t> held(provider);
    const map::PropertiesDisplay_t display(held, access);
    const geo::Position_t at;

    display.DisplayProperties(L"n", PropertiesPoint(0x2A, 7), map);
    display.DisplayProperties(L"n", PropertiesPoint(0x13B, 3), map);
    display.DisplayProperties(L"n", PropertiesPoint(0x2A, 0), map);
    // The script is read at the time of the call, so changing it between calls changes the next
    // answer. Kind 3 in the extended info leads to the tide station view.
    s.extendedKind = 3;
    display.DisplayProperties(L"n", PropertiesPoint(0x2A, 0, 8), map);
    mpl::Line_t line;
    line.aux.cls = 3;
    // Without a clearance a line of kind 3 shows nothing, so this call adds no entry. The same
    // call after the flag is set adds Clearance.
    display.DisplayProperties(L"n", line, map, at);
    s.clearance = true;
    display.DisplayProperties(L"n", line, map, at);
    display.HideProperties();
    // Fewer entries than calls: a feature without anything to show leaves the provider alone,
    // rather than hiding what was shown before.
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"MarineLight", "PlainPoint", "TideStation",
                                                         "Clearance", "Hide"}));

    // A medium gone away shows nothing and raises nothing; an engine failure reaches the caller.
    provider->mediaGone = true;
    // The provider throws from within the text view, and the display keeps that exception to
    // itself.
    EXPECT_NO_THROW(display.DisplayProperties(L"n", L"text", at));
    // Makes the extended info unreadable again. HasProperties answers false for such a point, but
    // displaying it lets the exception through, so a caller has to be ready for it.
    s.extendedKind = glo::Optional_t<std::uint8_t>();
    EXPECT_THROW(display.DisplayProperties(L"n", PropertiesPoint(0x2A, 0, 8), map),
                 mpl::MdbException_t);
}
} // namespace
