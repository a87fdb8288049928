/*
 * Carries geocache data between the bound XML types and odb::GeocacheData_t in both directions. On
 * reading, AddCacheExtToWpt builds a new record from the gpxgc10 element and puts it on the
 * waypoint; AddOpenCachingExtToWpt then lays the ocx1 ratings and tags over that record, so it has
 * to run second. On writing, AppendGeocacheDocuments turns a record into one DOM document, and
 * into a second one when the record is flagged as OpenCache and has ratings or tags to give. That
 * flag comes from the waypoint's links, not from the XML elements.
 */
#include "GPXEX/gpxex_Geocache.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_GeocacheV10.h"
#include "GPXEX/gpxex_OpenCachingv1.h"
#include "GPXEX/gpxex_Utilities.h"

#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "WIN/win_Encoding.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <cstdint>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace gpxex
{
namespace
{

using Data_t = odb::GeocacheData_t;

// The leading number of the text (white space before it skipped); unknown when none.
float Rating(const std::wstring& text)
{
    std::wistringstream in(text);
    // A new stream takes the global locale; under one with a decimal comma "1.5" would be read as
    // 1.
    in.imbue(std::locale::classic());
    float rating = Data_t::gcUnknownRating;
    // A failed extraction sets the variable to 0, so the unknown value is returned by name. Text
    // after the number does no harm: "3.5 stars" gives 3.5.
    if (!(in >> rating))
        return Data_t::gcUnknownRating;
    return rating;
}

// Degrees as a wide stream writes them by default: at most six significant digits.
std::wstring DegreesText(std::int32_t semicircles)
{
    const double value = semicircles / geo::gcSemicirclesPerDegree;
    std::wostringstream out;
    out.imbue(std::locale::classic());
    // The six digits count from the first nonzero one: 47.123456 is written as 47.1235, and
    // -122.123456 as -122.123.
    out << value;
    return out.str();
}

// A missing attribute counts as plain text, and so does any value but "true" in some mix of cases,
// "1" included.
bool IsHtml(const gpxgc10::description_t& description)
{
    return description.html() &&
           glo::tolowerstr(std::wstring(*description.html()), win::AsciiEncoding()) == L"true";
}

// Absent and empty become the same here; the writing functions leave out many fields on an empty
// string for that reason.
template <class Optional_t> std::wstring TextOf(const Optional_t& item)
{
    return item ? std::wstring(*item) : std::wstring();
}

// The element's own text is the name, so the bound object itself is passed as the second argument.
Data_t::Person_t Person(const gpxgc10::person_t& person)
{
    return Data_t::Person_t(TextOf(person.id()), person);
}

double LogDegrees(const gpxgc10::log_wpt_t::lat_type& text)
{
    // Text that does not start with a number gives 0 here, where Rating would give the unknown
    // value.
    return std::atof(glo::string(text, win::Utf8Encoding()).c_str());
}

Data_t::Log_t Log(const gpxgc10::log_t& log)
{
    Data_t::Log_t read;
    read.date = TextOf(log.date());
    read.logType = TextOf(log.type());
    for (const gpxgc10::person_t& finder : log.finder())
        read.AddFinder(Person(finder));
    for (const gpxgc10::text_t& text : log.text())
        read.AddText(Data_t::Text_t{text, TextOf(text.encoded())});
    for (const gpxgc10::log_wpt_t& at : log.log_wpt())
    {
        // A position needs both coordinates; with one missing the entry is dropped and the rest of
        // the log is still read.
        if (!at.lat() || !at.lon())
            continue;
        geo::Position_t position;
        position.LatDegrees(LogDegrees(*at.lat()));
        position.LonDegrees(LogDegrees(*at.lon()));
        read.AddLogWpt(position);
    }
    read.logId = TextOf(log.id());
    return read;
}

// Sets the flag at the first link that holds the opencaching domain in any case.
void MarkOpenCache(const odb::Waypoint_t& waypoint, Data_t& data)
{
    // Each link is taken by value, since it is lowered in place and the waypoint must keep its own
    // spelling.
    for (std::wstring link : waypoint.Links().Vector())
    {
        for (wchar_t& c : link)
            c = glo::to_lower(c, win::AsciiEncoding());
        // Only the link is lowered, so the constant has to be in lower case itself to match.
        if (link.find(gcOpenCachingDomain) != std::wstring::npos)
        {
            // The flag is only ever set here, never cleared: a record that already has it keeps it
            // when no link matches.
            data.OpenCache(true);
            return;
        }
    }
}

gpxgc10::description_t Description(const Data_t::Description_t& description)
{
    gpxgc10::description_t written(description.text);
    // The capitalised words are read back by IsHtml, which ignores case.
    written.html(description.html ? L"True" : L"False");
    return written;
}

gpxgc10::person_t Person(const Data_t::Person_t& person)
{
    gpxgc10::person_t written(person.name);
    written.id(person.id);
    return written;
}

gpxgc10::log_t Log(const Data_t::Log_t& log)
{
    // Empty date, type and id are left out, while a finder's id and a text's encoded attribute are
    // set even when empty.
    gpxgc10::log_t written;
    if (!log.date.empty())
        written.date(log.date);
    if (!log.logType.empty())
        written.type(log.logType);
    for (const Data_t::Person_t& finder : log.finders)
        written.finder().push_back(Person(finder));
    for (const Data_t::Text_t& text : log.texts)
    {
        gpxgc10::text_t item(text.text);
        item.encoded(text.encoded);
        written.text().push_back(item);
    }
    for (const geo::Position_t& position : log.logWpts)
    {
        gpxgc10::log_wpt_t at;
        // The position holds semicircles, which DegreesText turns into the degrees that LogDegrees
        // reads.
        at.lat(DegreesText(position.Lat().Value()));
        at.lon(DegreesText(position.Lon().Value()));
        written.log_wpt().push_back(at);
    }
    if (!log.logId.empty())
        written.id(log.logId);
    return written;
}

gpxgc10::cache Cache(const Data_t& data)
{
    gpxgc10::cache cache;
    if (!data.Name().empty())
        cache.name(data.Name());
    if (!data.PlacedBy().empty())
        cache.placed_by(data.PlacedBy());
    for (const Data_t::Person_t& owner : data.Owners())
        cache.owner().push_back(Person(owner));
    if (!data.CacheType().empty())
        cache.type(data.CacheType());
    if (!data.Container().empty())
        cache.container(data.Container());
    // The unknown rating is a marker, not a value, and must not reach the file as a number.
    if (data.Difficulty() != Data_t::gcUnknownRating)
        cache.difficulty(odb::RatingText(data.Difficulty()));
    if (data.Terrain() != Data_t::gcUnknownRating)
        cache.terrain(odb::RatingText(data.Terrain()));
    if (!data.Country().empty())
        cache.country(data.Country());
    if (!data.State().empty())
        cache.state(data.State());
    for (const Data_t::Description_t& description : data.ShortDescriptions())
        cache.short_description().push_back(Description(description));
    for (const Data_t::Description_t& description : data.LongDescriptions())
        cache.long_description().push_back(Description(description));
    if (!data.EncodedHints().empty())
        cache.encoded_hints(data.EncodedHints());
    // The record has one flat list of logs, so they all go into a single logs element, and none is
    // made for an empty list.
    if (!data.Logs().empty())
    {
        gpxgc10::logs_t logs;
        for (const Data_t::Log_t& log : data.Logs())
            logs.log().push_back(Log(log));
        cache.logs().push_back(logs);
    }
    if (!data.TravelBugs().empty())
    {
        gpxgc10::travelbugs_t bugs;
        for (const Data_t::TravelBug_t& bug : data.TravelBugs())
        {
            gpxgc10::travelbug_t written;
            if (!bug.name.empty())
                written.name(bug.name);
            written.id(bug.id);
            written.ref(bug.ref);
            bugs.travelbug().push_back(written);
        }
        cache.travelbugs().push_back(bugs);
    }
    // Unlike the fields above, these three are written whatever they hold.
    cache.id(data.CacheId());
    cache.available(data.Available());
    cache.archived(data.Archived());
    return cache;
}

// The known ratings, unrounded.
ocx1::ratings Ratings(const Data_t& data)
{
    // Difficulty and terrain also go into the gpxgc10 element as text; awesomeness and size are
    // written only here.
    ocx1::ratings ratings;
    if (data.Awesomeness() != Data_t::gcUnknownRating)
        ratings.awesomeness(data.Awesomeness());
    if (data.Difficulty() != Data_t::gcUnknownRating)
        ratings.difficulty(data.Difficulty());
    if (data.SizeRating() != Data_t::gcUnknownRating)
        ratings.size(data.SizeRating());
    if (data.Terrain() != Data_t::gcUnknownRating)
        ratings.terrain(data.Terrain());
    return ratings;
}
} // namespace

void AddCacheExtToWpt(odb::Waypoint_t& waypoint, const gpxgc10::cache& cache)
{
    // Starting from an empty record, fields absent from the element keep their defaults, and
    // nothing is merged from data the waypoint had before.
    Data_t data;
    if (cache.name())
        data.Name(*cache.name());
    if (cache.placed_by())
        data.PlacedBy(*cache.placed_by());
    for (const gpxgc10::person_t& owner : cache.owner())
        data.AddOwner(Person(owner));
    if (cache.type())
        data.CacheType(*cache.type());
    if (cache.container())
        data.Container(*cache.container());
    if (cache.difficulty())
        data.Difficulty(Rating(*cache.difficulty()));
    if (cache.terrain())
        data.Terrain(Rating(*cache.terrain()));
    if (cache.country())
        data.Country(*cache.country());
    if (cache.state())
        data.State(*cache.state());
    for (const gpxgc10::description_t& description : cache.short_description())
        data.AddShortDescription(Data_t::Description_t{description, IsHtml(description)});
    for (const gpxgc10::description_t& description : cache.long_description())
        data.AddLongDescription(Data_t::Description_t{description, IsHtml(description)});
    if (cache.encoded_hints())
        data.EncodedHints(*cache.encoded_hints());
    // Several logs elements are joined into one list in document order; the travel bugs below are
    // treated alike.
    for (const gpxgc10::logs_t& logs : cache.logs())
        for (const gpxgc10::log_t& log : logs.log())
            data.AddLog(Log(log));
    for (const gpxgc10::travelbugs_t& bugs : cache.travelbugs())
        for (const gpxgc10::travelbug_t& bug : bugs.travelbug())
            data.AddTravelBug(
                Data_t::TravelBug_t{TextOf(bug.name()), TextOf(bug.id()), TextOf(bug.ref())});
    if (cache.id())
        data.CacheId(*cache.id());
    if (cache.available())
        data.Available(*cache.available());
    if (cache.archived())
        data.Archived(*cache.archived());
    // The links must be on the waypoint by now, since the flag is worked out from them at this
    // moment.
    MarkOpenCache(waypoint, data);
    waypoint.GeocacheData(data);
}

void AddOpenCachingExtToWpt(odb::Waypoint_t& waypoint, const ocx1::opencaching& opencaching)
{
    // The waypoint must already have geocache data, as AddCacheExtToWpt leaves it; the next line
    // dereferences the pointer.
    glo::Assert(waypoint.GeocacheData() != nullptr, __FILE__, __LINE__);
    // The changes are made on a copy, which is handed back to the waypoint at the end.
    Data_t data(*waypoint.GeocacheData());
    if (const auto& ratings = opencaching.ratings())
    {
        // A rating present here replaces the one parsed from the gpxgc10 text, and an absent one
        // leaves it: with a text difficulty of 2 and 2.3 here, 2.3 stays.
        if (ratings->awesomeness())
            data.Awesomeness(*ratings->awesomeness());
        if (ratings->difficulty())
            data.Difficulty(*ratings->difficulty());
        if (ratings->size())
            data.SizeRating(*ratings->size());
        if (ratings->terrain())
            data.Terrain(*ratings->terrain());
    }
    // Tags are added to those the record has, not put in their place.
    if (const auto& tags = opencaching.tags())
        for (const auto& tag : tags->tag())
            data.AddTag(tag);
    MarkOpenCache(waypoint, data);
    waypoint.GeocacheData(data);
}

void AppendGeocacheDocuments(const odb::GeocacheData_t& data,
                             glo::PointerVector_t<xercesc::DOMDocument>& documents)
{
    // The gpxgc10 document is appended for every record and comes before the ocx1 one.
    AppendDocument(documents,
                   gpxgc10::cache_(Cache(data), PrefixMap(L"groundspeak", gcGpxGc10Namespace), 0));
    if (!data.IsOpenCache())
        return;
    ocx1::opencaching opencaching;
    // The ratings are attached only when at least one is known, so that the test further down can
    // take their presence as a sign of content.
    if (const ocx1::ratings ratings = Ratings(data);
        ratings.awesomeness() || ratings.difficulty() || ratings.size() || ratings.terrain())
        opencaching.ratings(ratings);
    if (!data.Tags().empty())
    {
        ocx1::tags tags;
        for (const std::wstring& tag : data.Tags())
            tags.tag().push_back(tag);
        opencaching.tags(tags);
    }
    // A flagged cache with neither known ratings nor tags gets no second document; one with only a
    // difficulty of 1.5 does.
    if (opencaching.ratings() || opencaching.tags())
        AppendDocument(documents, ocx1::opencaching_(
                                      opencaching, PrefixMap(L"opencaching", gcOcx1Namespace), 0));
}
} // namespace gpxex
