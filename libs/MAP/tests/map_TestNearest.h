/*
 * Replaces the map engine behind the nearest searches with scripted answers. A test fills a
 * FakeNearestMap_t, hands it to FakeNearestAccess_t::Add and passes the returned map to the code
 * it tests. Calls on that map find the script through the map's work area. Search stores the
 * radius, the filter and exclusion calls store their limits, and the Get calls answer from the
 * script under those limits. What was asked is written back into the script for the test to check,
 * so order matters: Search clears the exclusion and must come before the calls that depend on it.
 */
#pragma once
// The nearest searches' tests: writer-made maps opened several times (each open its own
// work area, which tells the maps apart) and map calls answered from a small script per map,
// so that a test can give what the written maps cannot hold (stacked areas of any type,
// auxiliary kinds, engine failures, exact engine records).

#include "MAP/map_Nearest.h"
#include "MAP/map_NearestMapAccess.h"

#include "MPL/core/mpl_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/tests/win_TestTree.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace map::test
{
// The tests' settings tree, and a product directory that may be empty: a point result
// chooses its symbol image, which asks for the custom draw types of the map's product.
inline void NearestTestTree()
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
}

// Latitude comes first, and both are raw semicircles, not the tile's 24-bit units: the crossing of
// the tile's two roads is NearestAt(0x108000, 0x108000).
inline geo::Position_t NearestAt(std::int32_t lat, std::int32_t lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

// A new open of the tests' tile (map_TestNearest.cpp) at its detailed level: a square area
// 0x1000..0x1100 (24-bit units), a west-east road "MAIN ST" at latitude 0x1080 that "OAK AVE"
// crosses at longitude 0x1080, and points "CAFE" and "BANK" along latitude 0x1090.
mpl::Map_t OpenNearestTile();

// What one map answers.
struct FakeNearestMap_t
{
    // Scripts start with the same id, so a test that tells maps apart by id has to set it.
    std::uint32_t id = 1;
    // Everything under the centre, front to back: the nearest area is the first the current
    // area filter passes; the transparent search yields every area its filter passes.
    std::vector<mpl::Area_t> areas;
    // Points with their distances, answered nearest first within the pass circle and outside
    // the excluded one; a scripted list per pass replaces them.
    std::vector<std::pair<mpl::Point_t, std::uint32_t>> points;
    // The outer index is the number of the search, counted from 0 over the script's whole life,
    // and not restarted for a new query.
    std::vector<std::vector<MDB_nrst_pinfo_type>> pointPasses;
    // Returned as they stand: neither the radius nor the line filter is applied to them.
    std::vector<MDB_nrst_linfo_type> lineRecords;
    // Full lines by id. An id that is missing here still reads as a line that carries just that
    // id.
    std::map<std::uint32_t, mpl::Line_t> lines;
    std::map<std::uint32_t, MDB_nrst_adrs_type> addresses;
    // Answer of XrefLine (none: false).
    glo::Optional_t<MDB_nrst_linfo_type> xref;
    // Answer of the crossing search (empty: false).
    std::vector<MDB_nrst_xinfo_type> crossing;
    // Labels by feature id (and label id), heights and depths by feature id.
    std::map<std::uint32_t, std::wstring> labels;
    // One map serves points, lines and areas alike, so features of different kinds need different
    // ids if their heights are to differ.
    std::map<std::uint32_t, double> heights;
    std::map<std::uint32_t, double> depths;
    // Properties: a local navaid, a local clearance, the extended-info kind (unknown: the
    // read fails).
    bool navaid = false;
    // Answers for points, lines and areas together; a script cannot give a clearance to one kind
    // alone.
    bool clearance = false;
    glo::Optional_t<std::uint8_t> extendedKind;
    glo::Optional_t<std::vector<mpl::Filter_t>> customZOrder;
    // Reading a feature by index fails; the next failAreas area reads fail.
    bool failReads = false;
    // Counts down with every failure: with 2, the next two area reads throw and the third
    // succeeds. FindNrstAreas and Area use up the same count.
    int failAreas = 0;
    // The address texts of extended information and of house numbers: street, city, state,
    // postal code, country, phone; the reads counted; failLocation: a read fails.
    std::vector<std::wstring> location;
    // Failed reads are counted as well.
    int locationReads = 0;
    bool failLocation = false;

    // What the searches asked.
    std::vector<std::uint32_t> searchRadii;
    // The history of every exclusion asked for, while the field excluded below holds just the one
    // in force.
    std::vector<std::uint32_t> exclusions;
    std::vector<std::uint32_t> pointLabelOptions;
    std::vector<geo::Position_t> crossingAt;
    int searches = 0;
    // The searches now running: above 0 inside a search and back at 0 once they have ended, also
    // when one ended by an exception.
    int open = 0;

    // The state of the current search, written by the access calls. The filters stay in force from
    // one search to the next until they are set again; the radius and the exclusion are renewed by
    // Search.
    mpl::Filter_t areaTypes;
    mpl::Filter_t pointTypes;
    std::uint32_t radius = 0;
    std::uint32_t excluded = 0;
};

// Its methods are const, as the interface asks, and still record into the scripts, because it
// holds pointers to scripts that are not const. A script must therefore outlive the access, and
// changes a test makes to it after Add take effect on the next call.
class FakeNearestAccess_t : public NearestMapAccess_t
{
public:
    // A new map (an open of the test tile) answered by the script.
    mpl::Map_t Add(FakeNearestMap_t& script)
    {
        mpl::Map_t map = OpenNearestTile();
        // The address of the work area is the map's identity. Two opens of the same tile thus have
        // separate scripts, and later calls must come with a map that has this work area.
        mScripts[&map.WorkArea()] = &script;
        return map;
    }

    // A map that was not added makes at() throw std::out_of_range, so a stray map fails the test
    // and gets no empty answers.
    FakeNearestMap_t& Of(const mpl::Map_t& map) const { return *mScripts.at(&map.WorkArea()); }

    // Runs the caller's search between the counting up and the counting down. The level argument
    // is ignored, and of the circle the radius alone is kept: scripted distances stand in for real
    // positions.
    void Search(const mpl::Map_t& map, std::uint8_t, const geo::Circle_t& circle,
                const std::function<void()>& search) const override
    {
        FakeNearestMap_t& s = Of(map);
        ++s.searches;
        ++s.open;
        s.searchRadii.push_back(circle.Radius().Value());
        s.radius = circle.Radius().Value();
        // An exclusion belongs to one pass. Without this reset, the circle of the last pass would
        // hide near points from a new search that sets none.
        s.excluded = 0;
        try
        {
            search();
        }
        catch (...)
        {
            // The count is taken back here as well, and the exception goes on to the caller as the
            // engine's would.
            --s.open;
            throw;
        }
        --s.open;
    }
    void ExclusionaryCircle(const mpl::Map_t& map, const geo::Circle_t& circle) const override
    {
        // Has to be called inside the search it is meant for, since the start of Search sets the
        // exclusion back to 0.
        Of(map).exclusions.push_back(circle.Radius().Value());
        Of(map).excluded = circle.Radius().Value();
    }
    void ValidAreaTypes(const mpl::Map_t& map, const mpl::Filter_t& filter) const override
    {
        Of(map).areaTypes = filter;
    }
    // Ignored: scripted line records are answered whatever types are asked for.
    void ValidLineTypes(const mpl::Map_t&, const mpl::Filter_t&) const override {}
    void ValidPointTypes(const mpl::Map_t& map, const mpl::Filter_t& filter) const override
    {
        Of(map).pointTypes = filter;
    }
    std::uint32_t Id(const mpl::Map_t& map) const override { return Of(map).id; }
    glo::Optional_t<std::vector<mpl::Filter_t>>
    CustomAreaZOrder(const mpl::Map_t& map) const override
    {
        return Of(map).customZOrder;
    }

    bool GetNrstArea(const mpl::Map_t& map, const geo::Position_t&,
                     mdb_ual_type_tag& area) const override
    {
        // The first match in script order wins, so the order of the areas is their stacking, front
        // first. The filter is the one last given to ValidAreaTypes.
        for (const mpl::Area_t& a : Of(map).areas)
            if (Of(map).areaTypes.has(a.main.type, a.main.subtype))
            {
                area = a.main;
                // The caller gets the type, id and other main data but no shape points from this
                // call; Area returns the complete scripted area.
                area.points = MDB_posn_list_type{};
                return true;
            }
        return false;
    }
    std::vector<mpl::Area_t> FindNrstAreas(const mpl::Map_t& map, const geo::Position_t&,
                                           const mpl::Filter_t& filter) const override
    {
        FailAreaIfAsked(map);
        // Filters with the argument and not with the stored areaTypes, and keeps the script's
        // front to back order.
        std::vector<mpl::Area_t> found;
        for (const mpl::Area_t& a : Of(map).areas)
            if (filter.has(a.main.type, a.main.subtype))
                found.push_back(a);
        return found;
    }
    mpl::Area_t Area(const mpl::Map_t& map, std::uint32_t index) const override
    {
        // Tested before the area count, so a read that fails through failReads does not use up one
        // of failAreas.
        FailIfAsked(map);
        FailAreaIfAsked(map);
        for (const mpl::Area_t& a : Of(map).areas)
            if (a.main.id == index)
                return a;
        // An unknown area is an error, unlike an unknown point or line, for which a plain feature
        // with that id is made up.
        throw mpl::MdbException_t(__FILE__, __LINE__, 1, L"no area");
    }

    bool GetNrstPoints(const mpl::Map_t& map, const geo::Position_t&, MDB_upnt_type& point,
                       std::vector<MDB_nrst_pinfo_type>& results,
                       const std::wstring&) const override
    {
        FakeNearestMap_t& s = Of(map);
        std::vector<MDB_nrst_pinfo_type> answer;
        if (!s.pointPasses.empty())
        {
            // Search has already noted its radius, so the first search is pass 0 and the third
            // takes pointPasses[2]. A pass beyond the list answers nothing. Scripted passes ignore
            // the radius, the exclusion and the type filter.
            const std::size_t pass = s.searchRadii.size() - 1;
            if (pass < s.pointPasses.size())
                answer = s.pointPasses[pass];
        }
        else
        {
            std::vector<std::pair<mpl::Point_t, std::uint32_t>> inside;
            // The outer edge is included and the inner one is not: with radius 100 and exclusion
            // 50, distances 51 to 100 pass and 50 does not, so growing rings do not return a point
            // twice. An exclusion of 0 means none and lets distance 0 pass.
            for (const auto& p : s.points)
                if (p.second <= s.radius && (s.excluded == 0 || p.second > s.excluded) &&
                    s.pointTypes.has(p.first.main.type, p.first.main.subtype))
                    inside.push_back(p);
            // The sort is stable: points at equal distances keep the order of the script, which
            // makes ties predictable.
            std::stable_sort(inside.begin(), inside.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
            for (const auto& p : inside)
                answer.push_back(MDB_nrst_pinfo_type{p.first.main.id, p.second, {}, 0, 0, 0, 0});
        }
        if (answer.empty())
            return false;
        // The caller's vector sets the limit and is not resized. With 3 slots and 1 answer, the
        // last two are cleared; with 1 slot and 3 answers, the nearest alone is returned.
        for (std::size_t i = 0; i < results.size(); ++i)
            results[i] = i < answer.size() ? answer[i] : MDB_nrst_pinfo_type{};
        // Goes through Point, so failReads makes this call throw as well, after the results have
        // been filled.
        point = Point(map, answer.front().id).main;
        return true;
    }
    mpl::Point_t Point(const mpl::Map_t& map, std::uint32_t index) const override
    {
        FailIfAsked(map);
        for (const auto& p : Of(map).points)
            if (p.first.main.id == index)
                return p.first;
        // Lets a scripted pass name ids that are not in points: they read as points of type 0x2A
        // with no further data.
        mpl::Point_t point;
        point.main.id = index;
        point.main.type = 0x2A;
        return point;
    }

    bool GetNrstLines(const mpl::Map_t& map, const geo::Position_t&, MDB_uline_type&,
                      std::vector<MDB_nrst_linfo_type>& records, MDB_nrst_adrs_type&) const override
    {
        const FakeNearestMap_t& s = Of(map);
        if (s.lineRecords.empty())
            return false;
        // Copies as many records as both sides have room for. Slots past the script's records keep
        // what the caller put there, unlike the point search, which clears them.
        for (std::size_t i = 0; i < records.size() && i < s.lineRecords.size(); ++i)
            records[i] = s.lineRecords[i];
        return true;
    }
    bool GetNrstAddressInfo(const mpl::Map_t& map, const MDB_uline_type& line,
                            const MDB_nrst_linfo_type&,
                            MDB_nrst_adrs_type& addresses) const override
    {
        // Found by the id of the line alone; the record is ignored. On false, the caller's
        // addresses are left unchanged.
        const auto it = Of(map).addresses.find(line.ual.id);
        if (it == Of(map).addresses.end())
            return false;
        addresses = it->second;
        return true;
    }
    bool XrefLine(const mpl::Map_t& map, const geo::Position_t&, MDB_uline_type&,
                  MDB_nrst_linfo_type& record) const override
    {
        if (!Of(map).xref.IsKnown())
            return false;
        // The record is filled in but the line is not, so a caller that needs the line has to read
        // it by the record's id.
        record = Of(map).xref.Value();
        return true;
    }
    bool GetNrstXLines(const mpl::Map_t& map, const geo::Position_t& position,
                       std::vector<MDB_nrst_xinfo_type>& crossing, std::uint16_t) const override
    {
        FakeNearestMap_t& s = Of(map);
        // Noted before the answer is chosen, so a search that finds no crossing shows up in
        // crossingAt too.
        s.crossingAt.push_back(position);
        if (s.crossing.empty())
            return false;
        // Slots beyond the script's records keep their old content; the count in the first record
        // tells how many belong to the crossing.
        for (std::size_t i = 0; i < crossing.size() && i < s.crossing.size(); ++i)
            crossing[i] = s.crossing[i];
        return true;
    }
    mpl::Line_t Line(const mpl::Map_t& map, std::uint32_t index) const override
    {
        FailIfAsked(map);
        const auto it = Of(map).lines.find(index);
        if (it != Of(map).lines.end())
            return it->second;
        mpl::Line_t line;
        line.main.ual.id = index;
        return line;
    }

    std::wstring Label(const mpl::Map_t& map, mdb_ual_type_tag& area, std::uint32_t) const override
    {
        return LabelOf(map, area.id);
    }
    std::wstring Label(const mpl::Map_t& map, const MDB_upnt_type& point,
                       std::uint32_t options) const override
    {
        // Recorded for points alone; the other label calls drop their options.
        Of(map).pointLabelOptions.push_back(options);
        return LabelOf(map, point.id);
    }
    std::wstring Label(const mpl::Map_t& map, std::uint32_t labelId, std::uint32_t) const override
    {
        // Label ids are looked up in the same map as feature ids, so a script must keep the two
        // apart.
        return LabelOf(map, labelId);
    }
    std::wstring Label(const mpl::Map_t& map, const MDB_nrst_line_type& line,
                       std::uint32_t) const override
    {
        return LabelOf(map, line.line_id);
    }
    std::wstring LineLabel(const mpl::Map_t& map, MDB_uline_type& line,
                           std::uint32_t) const override
    {
        return LabelOf(map, line.ual.id);
    }
    std::wstring MakeAddress(const mpl::Map_t&, int number, unsigned char,
                             const std::wstring& street) const override
    {
        // A fixed form that is easy to expect in a test: number 12 and street MAIN ST give "12
        // MAIN ST". The side and the map's address habits play no part.
        return std::to_wstring(number) + L" " + street;
    }
    MDB_chart_meta_tag_type ChartMetadata(const mpl::Map_t&, std::uint32_t number) const override
    {
        MDB_chart_meta_tag_type chart{};
        chart.number = number;
        // Gives a chart's name a predictable label id: chart 5 has label 905, so the script names
        // it with labels[905].
        chart.name_label = 900 + number;
        return chart;
    }

    glo::Optional_t<double> PointHeight(const mpl::Map_t& map, const mpl::Point_t& point,
                                        const std::wstring&) const override
    {
        return ValueOf(Of(map).heights, point.main.id);
    }
    glo::Optional_t<double> PointDepth(const mpl::Map_t& map, const mpl::Point_t& point,
                                       const std::wstring&) const override
    {
        return ValueOf(Of(map).depths, point.main.id);
    }
    glo::Optional_t<double> LineHeight(const mpl::Map_t& map, const mpl::Line_t& line,
                                       const std::wstring&) const override
    {
        return ValueOf(Of(map).heights, line.main.ual.id);
    }
    glo::Optional_t<double> LineDepth(const mpl::Map_t& map, const mpl::Line_t& line,
                                      const std::wstring&) const override
    {
        return ValueOf(Of(map).depths, line.main.ual.id);
    }
    glo::Optional_t<double> AreaHeight(const mpl::Map_t& map,
                                       const mpl::Area_t& area) const override
    {
        return ValueOf(Of(map).heights, area.main.id);
    }
    glo::Optional_t<double> AreaDepth(const mpl::Map_t& map, const mpl::Area_t& area) const override
    {
        return ValueOf(Of(map).depths, area.main.id);
    }

    bool HasLocalNavaid(const mpl::Map_t& map, const mpl::Point_t&) const override
    {
        return Of(map).navaid;
    }
    bool HasLocalClearance(const mpl::Map_t& map, const mpl::Point_t&) const override
    {
        return Of(map).clearance;
    }
    bool HasLocalClearance(const mpl::Map_t& map, const mpl::Line_t&) const override
    {
        return Of(map).clearance;
    }
    bool HasLocalClearance(const mpl::Map_t& map, const mpl::Area_t&) const override
    {
        return Of(map).clearance;
    }
    bool LocalClearance(const mpl::Map_t& map, const mpl::Point_t&,
                        MDB_lcl_clear_info_tag_type&) const override
    {
        // The answer can be true while the clearance record stays as the caller made it, so tests
        // can rely on the presence of a clearance but not on its values.
        return Of(map).clearance;
    }
    bool LocalClearance(const mpl::Map_t& map, const mpl::Line_t&,
                        MDB_lcl_clear_info_tag_type&) const override
    {
        return Of(map).clearance;
    }
    bool LocalClearance(const mpl::Map_t& map, const mpl::Area_t&,
                        MDB_lcl_clear_info_tag_type&) const override
    {
        return Of(map).clearance;
    }
    MDB_upinfo_tag_type ExtendedPoint(const mpl::Map_t& map, const mpl::Point_t&,
                                      unsigned) const override
    {
        // An unknown kind stands for an unreadable record and throws; a known one, even 0, is
        // returned as the class in an otherwise zeroed record.
        if (!Of(map).extendedKind.IsKnown())
            throw mpl::MdbException_t(__FILE__, __LINE__, 1, L"unreadable");
        MDB_upinfo_tag_type info{};
        info.point_class = Of(map).extendedKind.Value();
        return info;
    }

    void LocationInfo(const mpl::Map_t& map, const MDB_upinfo_tag_type&, std::wstring& street,
                      std::wstring& city, std::wstring& state, std::wstring& postalCode,
                      std::wstring& country, std::wstring& phone) const override
    {
        // The script's location needs all six texts here. With fewer, at() throws
        // std::out_of_range, and the texts before the gap have already been assigned.
        const std::vector<std::wstring>& texts = Location(map);
        street = texts.at(0);
        city = texts.at(1);
        state = texts.at(2);
        postalCode = texts.at(3);
        country = texts.at(4);
        phone = texts.at(5);
    }
    void LocationInfo(const mpl::Map_t& map, const MDB_nrst_adrs_side_type&, std::wstring& city,
                      std::wstring& state, std::wstring& postalCode,
                      std::wstring& country) const override
    {
        // The side of a street has no street name or phone, so the texts at 1 to 4 are used. The
        // positions are those of the six-text form, so one location serves both.
        const std::vector<std::wstring>& texts = Location(map);
        city = texts.at(1);
        state = texts.at(2);
        postalCode = texts.at(3);
        country = texts.at(4);
    }
    bool PostalCodeIsBeforeCity(const mpl::Map_t&) const override { return true; }

private:
    void FailAreaIfAsked(const mpl::Map_t& map) const
    {
        if (Of(map).failAreas > 0)
        {
            --Of(map).failAreas;
            throw mpl::MdbException_t(__FILE__, __LINE__, 1, L"unreadable");
        }
    }
    const std::vector<std::wstring>& Location(const mpl::Map_t& map) const
    {
        FakeNearestMap_t& s = Of(map);
        // Counted before a possible failure, so a test can check that an unreadable location is
        // not read again.
        ++s.locationReads;
        if (s.failLocation)
            throw mpl::MdbException_t(__FILE__, __LINE__, 1, L"unreadable");
        return s.location;
    }
    void FailIfAsked(const mpl::Map_t& map) const
    {
        if (Of(map).failReads)
            throw mpl::MdbException_t(__FILE__, __LINE__, 1, L"unreadable");
    }
    std::wstring LabelOf(const mpl::Map_t& map, std::uint32_t id) const
    {
        const auto it = Of(map).labels.find(id);
        // A feature without a label gives an empty string and no error.
        return it == Of(map).labels.end() ? std::wstring() : it->second;
    }
    static glo::Optional_t<double> ValueOf(const std::map<std::uint32_t, double>& values,
                                           std::uint32_t id)
    {
        const auto it = values.find(id);
        // A missing entry gives an unknown value, which stays distinct from a stored height or
        // depth of 0.
        return it == values.end() ? glo::Optional_t<double>() : glo::Optional_t<double>(it->second);
    }

    // Holds addresses of work areas and scripts and owns neither.
    std::map<const MDB_work_area_tag_type*, FakeNearestMap_t*> mScripts;
};

// Id, type and subtype are what the scripted searches compare; the other data keep their defaults.
inline mpl::Area_t NearestArea(std::uint32_t id, std::uint16_t type, std::uint8_t subtype)
{
    mpl::Area_t area;
    area.main.id = id;
    area.main.type = type;
    area.main.subtype = subtype;
    return area;
}

inline mpl::Point_t NearestPointOf(std::uint32_t id, std::uint16_t type, std::uint8_t subtype = 0)
{
    mpl::Point_t point;
    point.main.id = id;
    point.main.type = type;
    point.main.subtype = subtype;
    point.main.info_offset = -1;
    return point;
}
// Line records and crossings as the engine answers them; a shape point of latitude
// gcLinesNoPoint is absent.
inline constexpr std::int32_t gcLinesNoPoint = static_cast<std::int32_t>(0xBFFFFFFFu);

inline MDB_nrst_linfo_type LineRecord(std::uint32_t id, std::uint32_t distance,
                                      std::uint8_t side = 0, std::uint32_t link = 0xFFFFFFFFu)
{
    MDB_nrst_linfo_type record{};
    record.line_id = id;
    record.lnk_id = link;
    record.side = side;
    record.dist = distance;
    // The distance doubles as the latitude of the nearest position, so records at different
    // distances can be told apart by position: distance 50 gives (50, 0).
    record.nrst_posn = scposn_type{static_cast<std::int32_t>(distance), 0};
    return record;
}

inline mpl::Line_t LineOf(std::uint32_t id, std::uint16_t type)
{
    mpl::Line_t line;
    line.main.ual.id = id;
    line.main.ual.type = type;
    return line;
}

inline MDB_nrst_xline_type Road(std::uint32_t id, scposn_type before, scposn_type after)
{
    MDB_nrst_xline_type road{};
    road.line_id = id;
    road.before = before;
    road.after = after;
    // The same type as the two roads of the written tile.
    road.type = 6;
    return road;
}

// A crossing at (0, 0) of the roads, at the distance.
inline std::vector<MDB_nrst_xinfo_type> Crossing(std::uint32_t distance,
                                                 const std::vector<MDB_nrst_xline_type>& roads)
{
    std::vector<MDB_nrst_xinfo_type> records(roads.size());
    // The first record speaks for the whole crossing: with two roads it has count 2 and the
    // distance, while the second keeps 0 in both. At least one road is needed, since an empty list
    // has no first record.
    records[0].dist = distance;
    records[0].count = static_cast<std::uint16_t>(roads.size());
    for (std::size_t i = 0; i < roads.size(); ++i)
        records[i].entry = roads[i];
    return records;
}

// The absent shape point for Road: a road that ends at the crossing has it as its before or after.
inline const scposn_type gcLinesNone{gcLinesNoPoint, 0};

} // namespace map::test
