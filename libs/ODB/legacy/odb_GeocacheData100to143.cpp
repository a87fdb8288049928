/*
 * Converts geocache data between the current class and the old record, and reads and writes the
 * stream form of the old record. ReadOldItem handles one element and ReadOldList a counted list;
 * they call each other, which covers the lists inside a log and the lists of lists, and
 * WriteOldItem and WriteOldList mirror them. The old record marks a missing value as unknown where
 * the current class has an empty text or the unknown rating, and small helpers translate between
 * the two. Read and Write must keep the same field order.
 */
#include "ODB/legacy/odb_GeocacheData100to143.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_Guid.h"

#include <locale>
#include <sstream>

namespace odb
{
namespace
{
constexpr std::uint16_t gcFirstGeocacheDataVersion = 111;

// The fewest bytes each stored element takes: empty texts, unknown optionals, zero counts.
constexpr std::uint32_t gcOldPersonBytes = 2;
// One byte for the empty text and one for the flag.
constexpr std::uint32_t gcOldDescriptionBytes = 2;
constexpr std::uint32_t gcOldTextBytes = 2;
constexpr std::uint32_t gcOldPositionBytes = 9;
// Date, type and id take one byte each when unknown, and the three empty lists 4 bytes each for
// their counts: 3 + 12 = 15.
constexpr std::uint32_t gcOldLogBytes = 15;
// One byte for the unknown name and one for each of the two empty texts.
constexpr std::uint32_t gcOldTravelBugBytes = 3;
// The element is itself a list here, and an empty one is just its 32-bit count.
constexpr std::uint32_t gcOldListBytes = 4;

using Record_t = GeocacheData100to143_t;

void ReadOldItem(doc::Input_t& in, Record_t::Person_t& person)
{
    in.Stream() >> person.id >> person.name;
}

void ReadOldItem(doc::Input_t& in, Record_t::Description_t& description)
{
    in.Stream() >> description.text >> description.html;
}

void ReadOldItem(doc::Input_t& in, Record_t::Text_t& text)
{
    in.Stream() >> text.text >> text.encoded;
}

void ReadOldItem(doc::Input_t& in, geo::PositionWithAlt_t& position)
{
    in >> position;
}

// Declared ahead because a log reads lists of its own, while the list template in turn reads
// items.
template <class T> void ReadOldList(doc::Input_t& in, std::vector<T>& list, std::uint32_t bytes);

void ReadOldItem(doc::Input_t& in, Record_t::Log_t& log)
{
    in >> log.date >> log.type;
    ReadOldList(in, log.finders, gcOldPersonBytes);
    ReadOldList(in, log.texts, gcOldTextBytes);
    ReadOldList(in, log.logWpts, gcOldPositionBytes);
    in >> log.id;
}

void ReadOldItem(doc::Input_t& in, Record_t::TravelBug_t& bug)
{
    in >> bug.name;
    in.Stream() >> bug.id >> bug.reference;
}

// Makes an inner list an element like others: reading the log lists calls ReadOldList for the
// outer list, which comes here for its elements, and from here the logs are read with their own
// smallest size.
void ReadOldItem(doc::Input_t& in, std::vector<Record_t::Log_t>& logs)
{
    ReadOldList(in, logs, gcOldLogBytes);
}

void ReadOldItem(doc::Input_t& in, std::vector<Record_t::TravelBug_t>& bugs)
{
    ReadOldList(in, bugs, gcOldTravelBugBytes);
}

// Defined after the ReadOldItem overloads, since the call inside finds those declared above this
// point; a new overload belongs above it too. The argument bytes must fit T: 15 for a log, 4 for a
// list of logs.
template <class T> void ReadOldList(doc::Input_t& in, std::vector<T>& list, std::uint32_t bytes)
{
    ReadCounted(in, list, bytes, [](doc::Input_t& input, T& item) { ReadOldItem(input, item); });
}

void WriteOldItem(doc::Output_t& out, const Record_t::Person_t& person)
{
    out.Stream() << person.id << person.name;
}

void WriteOldItem(doc::Output_t& out, const Record_t::Description_t& description)
{
    out.Stream() << description.text << description.html;
}

void WriteOldItem(doc::Output_t& out, const Record_t::Text_t& text)
{
    out.Stream() << text.text << text.encoded;
}

void WriteOldItem(doc::Output_t& out, const geo::PositionWithAlt_t& position)
{
    out << position;
}

template <class T> void WriteOldList(doc::Output_t& out, const std::vector<T>& list);

void WriteOldItem(doc::Output_t& out, const Record_t::Log_t& log)
{
    out << log.date << log.type;
    WriteOldList(out, log.finders);
    WriteOldList(out, log.texts);
    WriteOldList(out, log.logWpts);
    out << log.id;
}

void WriteOldItem(doc::Output_t& out, const Record_t::TravelBug_t& bug)
{
    out << bug.name;
    out.Stream() << bug.id << bug.reference;
}

// One template covers both kinds of inner list, because writing needs no smallest element size.
// Reading has an overload for each kind, as their sizes differ.
template <class T> void WriteOldItem(doc::Output_t& out, const std::vector<T>& list)
{
    WriteOldList(out, list);
}

template <class T> void WriteOldList(doc::Output_t& out, const std::vector<T>& list)
{
    WriteCounted(out, list,
                 [](doc::Output_t& output, const T& item) { WriteOldItem(output, item); });
}

// The current class cannot tell an unknown text from an empty one, so an old text that was known
// but empty comes back as unknown after passing through it.
Record_t::OptionalText_t KnownUnlessEmpty(const std::wstring& text)
{
    return text.empty() ? Record_t::OptionalText_t() : Record_t::OptionalText_t(text);
}

Record_t::OptionalText_t OldRatingText(float rating)
{
    if (rating == GeocacheData_t::gcUnknownRating)
        return {};
    std::wostringstream text;
    // The classic locale keeps the decimal point. Under a global locale with a decimal comma 1.5
    // would become "1,5", which Rating would read back as 1.
    text.imbue(std::locale::classic());
    text << rating;
    return text.str();
}

// The unknown rating when the text is unknown or does not parse.
float Rating(const Record_t::OptionalText_t& text)
{
    float rating = GeocacheData_t::gcUnknownRating;
    if (!text.IsKnown())
        return rating;
    std::wistringstream parser(text.Value());
    parser.imbue(std::locale::classic());
    // Takes the leading number and ignores the rest, so "1.5 stars" gives 1.5. A text such as
    // "abc" or a number too large for a float sets the fail state but also changes rating, so the
    // next line decides by fail() and not by the value.
    parser >> rating;
    return parser.fail() ? GeocacheData_t::gcUnknownRating : rating;
}

std::wstring TextOrEmpty(const Record_t::OptionalText_t& text)
{
    return text.IsKnown() ? text.Value() : std::wstring();
}
} // namespace

GeocacheData100to143_t::GeocacheData100to143_t(const GeocacheData_t& data)
    : cacheName(KnownUnlessEmpty(data.Name())), placedBy(KnownUnlessEmpty(data.PlacedBy())),
      cacheType(KnownUnlessEmpty(data.CacheType())), container(KnownUnlessEmpty(data.Container())),
      difficulty(OldRatingText(data.Difficulty())), terrain(OldRatingText(data.Terrain())),
      country(KnownUnlessEmpty(data.Country())), state(KnownUnlessEmpty(data.State())),
      encodedHints(KnownUnlessEmpty(data.EncodedHints())), cacheId(data.CacheId()),
      available(data.Available()), archived(data.Archived())
{
    for (const GeocacheData_t::Person_t& owner : data.Owners())
        owners.push_back({owner.id, owner.name});
    for (const GeocacheData_t::Description_t& description : data.ShortDescriptions())
        shortDescriptions.push_back({description.text, description.html});
    for (const GeocacheData_t::Description_t& description : data.LongDescriptions())
        longDescriptions.push_back({description.text, description.html});
    // The reference holds as long as the outer list does not grow, so a second inner list must not
    // be added while it is in use.
    std::vector<Log_t>& logList = logs.emplace_back();
    for (const GeocacheData_t::Log_t& log : data.Logs())
    {
        // Good for one pass of the loop: the next emplace_back may move the elements.
        Log_t& old = logList.emplace_back();
        old.date = KnownUnlessEmpty(log.date);
        old.type = KnownUnlessEmpty(log.logType);
        for (const GeocacheData_t::Person_t& finder : log.finders)
            old.finders.push_back({finder.id, finder.name});
        for (const GeocacheData_t::Text_t& text : log.texts)
            old.texts.push_back({text.text, text.encoded});
        // The current class keeps these positions without an altitude, so the altitude goes into
        // the old record as unknown; the conversion back drops it again.
        for (const geo::Position_t& position : log.logWpts)
            old.logWpts.emplace_back(position, glo::Optional_t<double>());
        old.id = KnownUnlessEmpty(log.logId);
    }
    std::vector<TravelBug_t>& bugList = travelBugs.emplace_back();
    for (const GeocacheData_t::TravelBug_t& bug : data.TravelBugs())
        bugList.push_back({KnownUnlessEmpty(bug.name), bug.id, bug.ref});
}

void GeocacheData100to143_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    // Below version 1.11 this part has no bytes in the stream, so nothing is taken from it and the
    // record keeps what it holds.
    if (DataVersion(in) < gcFirstGeocacheDataVersion || stream.fail())
        return;
    // Must come before the first text, which would otherwise be decoded in whatever encoding the
    // stream had.
    stream.encodingg(win::Utf8Encoding());
    GeocacheData100to143_t read;
    in >> read.cacheName >> read.placedBy;
    ReadOldList(in, read.owners, gcOldPersonBytes);
    // The difficulty is stored twice; the second one stays.
    in >> read.cacheType >> read.container >> read.difficulty >> read.difficulty >> read.terrain >>
        read.country >> read.state;
    ReadOldList(in, read.shortDescriptions, gcOldDescriptionBytes);
    ReadOldList(in, read.longDescriptions, gcOldDescriptionBytes);
    in >> read.encodedHints;
    ReadOldList(in, read.logs, gcOldListBytes);
    ReadOldList(in, read.travelBugs, gcOldListBytes);
    // These three are plain texts without a presence byte, so they are read from the stream
    // directly and not as optional texts.
    stream >> read.cacheId >> read.available >> read.archived;
    if (!stream.fail())
        *this = read;
}

void GeocacheData100to143_t::Write(doc::Output_t& out) const
{
    if (DataVersion(out) < gcFirstGeocacheDataVersion)
        return;
    bin::ostream& stream = out.Stream();
    stream.encodingp(win::Utf8Encoding());
    out << cacheName << placedBy;
    WriteOldList(out, owners);
    // The difficulty fills both places from which Read takes it; with one copy less the fields
    // after it would shift.
    out << cacheType << container << difficulty << difficulty << terrain << country << state;
    WriteOldList(out, shortDescriptions);
    WriteOldList(out, longDescriptions);
    out << encodedHints;
    WriteOldList(out, logs);
    WriteOldList(out, travelBugs);
    stream << cacheId << available << archived;
}

// The file name for the logs is a new GUID on each conversion, so converting the same old record
// twice gives two different names.
GeocacheData_t::GeocacheData_t(const GeocacheData100to143_t& old)
    : mName(TextOrEmpty(old.cacheName)), mPlacedBy(TextOrEmpty(old.placedBy)),
      mCacheType(TextOrEmpty(old.cacheType)), mContainer(TextOrEmpty(old.container)),
      mDifficulty(Rating(old.difficulty)), mTerrain(Rating(old.terrain)),
      mCountry(TextOrEmpty(old.country)), mState(TextOrEmpty(old.state)),
      mEncodedHints(TextOrEmpty(old.encodedHints)), mCacheId(old.cacheId),
      mAvailable(old.available), mArchived(old.archived), mLogsFileName(win::CreateGUID())
{
    for (const GeocacheData100to143_t::Person_t& owner : old.owners)
        mOwners.emplace_back(owner.id, owner.name);
    for (const GeocacheData100to143_t::Description_t& description : old.shortDescriptions)
        mShortDescriptions.push_back({description.text, description.html});
    for (const GeocacheData100to143_t::Description_t& description : old.longDescriptions)
        mLongDescriptions.push_back({description.text, description.html});
    // Joins the inner lists into one, in their order: lists of 2 and 3 logs give 5 logs, and an
    // empty inner list adds nothing.
    for (const std::vector<GeocacheData100to143_t::Log_t>& list : old.logs)
    {
        for (const GeocacheData100to143_t::Log_t& log : list)
        {
            Log_t& current = mLogs.emplace_back();
            current.date = TextOrEmpty(log.date);
            current.logType = TextOrEmpty(log.type);
            for (const GeocacheData100to143_t::Person_t& finder : log.finders)
                current.finders.emplace_back(finder.id, finder.name);
            for (const GeocacheData100to143_t::Text_t& text : log.texts)
                current.texts.push_back({text.text, text.encoded});
            for (const geo::PositionWithAlt_t& position : log.logWpts)
                current.logWpts.push_back(position.Position());
            current.logId = TextOrEmpty(log.id);
        }
    }
    // Travel bugs are joined in the same way as the logs.
    for (const std::vector<GeocacheData100to143_t::TravelBug_t>& list : old.travelBugs)
        for (const GeocacheData100to143_t::TravelBug_t& bug : list)
            mTravelBugs.push_back({TextOrEmpty(bug.name), bug.id, bug.reference});
}
} // namespace odb
