// The list data file: what the writer writes and reads back, files of older data versions
// written record by record, and damaged files refused or repaired.
#include "OFI/ofi_Database.h"

#include "BIN/bin_record.h"
#include "BIN/bin_stringstream.h"
#include "GLO/glo_ReportError.h"
#include "ODB/core/odb_BadStream.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/legacy/odb_WaypointId100to143.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "OFI/ofi_ListUnreadCriteria.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_UserSmartList.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "TST/tst_Fnv1a.h"
#include "WIN/win_Encoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
using Bytes_t = std::vector<unsigned char>;

// The records a library writes, without the document header.
Bytes_t Records(const Database_t& library)
{
    // GetListInfo decides the layout written here. The tests read these bytes back with the
    // defaults of ReadRecords, so the two have to describe the same layout.
    bin::stringstream stream;
    doc::Output_t out(stream, GetListInfo(), L"");
    library.WriteListTablesToStream(out);
    return stream.Buffer();
}

// The bodies of the records of the type, in file order.
std::vector<Bytes_t> Bodies(const Bytes_t& bytes, char type)
{
    // A record is a four-byte length, low byte first, then the type byte, then the body. A body of
    // 3 bytes therefore takes 8, and the walk goes from 0 to 8. The walk stops when fewer than the
    // five leading bytes remain.
    std::vector<Bytes_t> bodies;
    for (std::size_t at = 0; at + 5 <= bytes.size();)
    {
        // The top byte is widened before its shift: as an int, a value of 0x80 or more shifted by
        // 24 would run into the sign bit. The lower three fit an int.
        const std::size_t length = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                   static_cast<std::size_t>(bytes[at + 3]) << 24;
        // The loop condition keeps body within the buffer, so the subtraction in the check below
        // cannot wrap. A length that reaches past the end stops the walk, and what was found so
        // far is returned.
        const std::size_t body = at + 5;
        if (length > bytes.size() - body)
            break;
        if (bytes[at + 4] == static_cast<unsigned char>(type))
            bodies.emplace_back(bytes.begin() + body, bytes.begin() + body + length);
        // Records of other types are stepped over by their length too, without a look at their
        // contents.
        at = body + length;
    }
    return bodies;
}

// The version and header must be those the bytes were built with, as nothing in the bytes names
// them. Reading replaces what the library held, which lets a test read several files into one
// library. Lookups by key need RebuildKeyListTables afterwards.
void ReadRecords(Database_t& library, const Bytes_t& bytes, std::uint16_t version = 182,
                 std::uint16_t header = 102)
{
    bin::stringstream stream(bytes);
    doc::Input_t in(stream, Info(version, header), L"");
    library.ReadListTablesFromStream(in);
}

// Records of a chosen version, built by hand.
class OldFile_t
{
public:
    // The info given here goes to each record's Output_t, so that typed values written through it
    // know the file's version. The same version has to be passed to ReadRecords.
    explicit OldFile_t(std::uint16_t version, std::uint16_t header = 102)
        : mInfo(Info(version, header))
    {
    }
    void Add(char type, const std::function<void(bin::ostream&, doc::Output_t&)>& body)
    {
        // Raw fields go through the record and typed values through out, which writes into the
        // same record, so the two may be mixed in one body and keep the order of the calls. The
        // record joins the file once its body is complete.
        bin::record_t record(type);
        doc::Output_t out(record, mInfo, L"");
        body(record, out);
        mStream << record;
    }
    // A list record up to its type; the caller adds what the version carries.
    void List(std::int32_t id, const std::wstring& name, std::int32_t type,
              const std::function<void(bin::ostream&, doc::Output_t&)>& rest = {})
    {
        // The fields common to the versions built here come first: id, name, type. A list without
        // rest ends after its type, which is how a version 110 list is written.
        Add('I',
            [&](bin::ostream& s, doc::Output_t& out)
            {
                // Each record is a new stream, so the encoding is set again for each one, ahead of
                // its first text.
                s << id;
                s.encodingp(win::Utf8Encoding());
                s << name << type;
                // An empty std::function throws when called, so the default has to be tested for.
                if (rest)
                    rest(s, out);
            });
    }
    // In the form of the file's version.
    void Waypoint(std::int32_t list, const std::wstring& name)
    {
        Add('W',
            [&](bin::ostream& s, doc::Output_t& out)
            {
                s << list;
                // The form of the id changes at data version 144: a file of version 130 gets the
                // old id, one of version 182 the current key.
                if (mInfo.DataVersion().Version().Value() < 144)
                    odb::WaypointId100to143_t(odb::Name_t(name)).Write(out);
                else
                    Key(name).Write(out);
            });
    }
    // The reference is good only while the file object lives. The lambdas below that build a file
    // and return Bytes() have a deduced return type, which makes them return a copy.
    const Bytes_t& Bytes() const { return mStream.Buffer(); }

private:
    // Fixed for the life of the file, so one file cannot mix records of two versions.
    doc::Info_t mInfo;
    bin::stringstream mStream;
};

// Gives the ids of the root's children in their stored order. Only the number is kept, so a folder
// in the root shows up among the lists, as in the damaged file at the end.
std::vector<std::int32_t> RootLists(const Database_t& library)
{
    std::vector<std::int32_t> ids;
    for (const ItemId_t& child : library.OrderedChildren(gcAllData))
        ids.push_back(child.Id());
    return ids;
}

// Both libraries stand on the same geographic database, so a key means the same item in each and
// their records can be compared. The database comes from a base class and is thus built before the
// libraries and destroyed after them.
class DataFileTest : public ::testing::Test, protected FilledGeographic_t
{
protected:
    Database_t library{geographic};
    Database_t read{geographic};
};

TEST_F(DataFileTest, AWrittenLibraryReadsBackAsItWas)
{
    // Offset 4 is the type byte, right after the length of the first record.
    EXPECT_EQ(Records(library)[4], 'F') << "an empty library: the root folder only";
    // The same library is read into again below, so this also checks that a second reading starts
    // afresh.
    ReadRecords(read, Records(library));
    EXPECT_EQ(Records(read), Records(library));

    // The filled library has a list in a folder, a smart list, a recent downloads list and a trip
    // day inside a trip folder, with waypoint, route, track, KML and JNX members.
    const std::int32_t trips = AddNamedFolder(library, L"Trips");
    const std::int32_t tour = AddNamedFolder(library, L"Tour", trips, Folder_t::eTrip);
    const std::int32_t alps = AddNamedList(library, L"Alpes é", trips);
    library.AddWaypointToList(Key(L"A"), alps);
    library.AddRouteToList(Named(L"AB"), alps);
    library.AddTrackToList(TrackKey(L"Walk"), alps);
    library.AddKmlOverlayDataToList(Kml(L"Map"), alps);
    library.AddJnxOverlayDataToList(Jnx(L"Raster"), alps);
    const std::int32_t smart =
        library.AddList(List_t(odb::Name_t(L"Smart"), List_t::eUserSmartList));
    // The criterion names a list by its text, and the last argument turns match-all off, which is
    // checked after reading.
    library.UpdateListCriterias(
        smart, {ListCriteriaPtr_t(new ListNameCriteria_t(odb::Name_t(L"Alpes é"), library))},
        false);
    library.AddList(List_t(odb::Name_t(L"Recently Downloaded"), List_t::eRecentDownloads));
    const std::int32_t day = library.AddList(TripDayList_t(
        odb::Name_t(L"Tour - Day 2"), odb::Name_t(L"Tour"), 2, glo::Time_t(86400L), 3));
    library.MoveListToIndexInFolder(day, tour, -1);
    library.AddRouteToList(Named(L"CD"), day);
    library.GetUnlistedDataList();
    library.TransactionComplete();

    // Kept in a variable because the bytes are both the input of the reading and the result
    // expected from writing again.
    const Bytes_t written = Records(library);
    ReadRecords(read, written);
    read.RebuildKeyListTables();
    // The name criterion stores the list it resolved, which a read criterion does at the
    // end of the next transaction.
    read.TransactionComplete();
    EXPECT_EQ(Records(read), written);
    EXPECT_EQ(read.GetListPath(alps), L"Trips/Alpes é");
    EXPECT_TRUE(read.KeyIsInList(Jnx(L"Raster"), alps));
    // A cast to a reference throws when the list came back as another class, so a wrong type fails
    // the test here and not in the checks after it.
    const auto& smartRead = dynamic_cast<const UserSmartList_t&>(*read.GetList(smart));
    EXPECT_FALSE(smartRead.MatchAll());
    // ASSERT and not EXPECT, as the next line indexes the criteria.
    ASSERT_EQ(smartRead.Criteria().size(), 1u);
    EXPECT_EQ(smartRead.Criteria()[0]->ListName(), L"Alpes é");
    const auto& dayRead = dynamic_cast<const TripDayList_t&>(*read.GetList(day));
    EXPECT_EQ(dayRead.DayNumber(), 2u);
    EXPECT_EQ(dayRead.RouteId().Value().Name(), L"CD");
}

// The records of the geographic database file of a library with texts in and beyond ASCII:
// their size and FNV-1a hash as the writer gave them before its text conversion took the
// ASCII short cut. The list records of one item in many lists (named in either case), which
// carry the time of writing, read back into the bytes they came from.
TEST_F(DataFileTest, TheWrittenRecordsStayByteForByte)
{
    // Size and hash go together, so a failure shows whether the length changed or only the
    // contents. The expected values depend on the fixture's data as well: adding an item to the
    // shared fixture changes the first pair.
    const auto fingerprint = [](const Bytes_t& bytes)
    { return std::make_pair(bytes.size(), tst::Fnv1a(bytes)); };
    // In UTF-8 the two characters beyond ASCII take two and three bytes, so the name mixes ASCII
    // with longer sequences.
    geographic.wpt_insert(Key(L"Caf\u00e9 \u65e5"), odb::Waypoint_t(At(5, 5)));
    geographic.transaction_complete();
    const std::int32_t trips = AddNamedFolder(library, L"Trips \u00e9t\u00e9");
    std::vector<std::int32_t> lists;
    for (const wchar_t* name : {L"Alpes", L"Jura \u00e9", L"Vosges"})
        lists.push_back(AddNamedList(library, name, trips));
    for (const std::int32_t list : lists)
    {
        library.AddWaypointToList(Key(list == lists[1] ? L"a" : L"A"), list);
        library.AddWaypointToList(Key(L"Caf\u00e9 \u65e5"), list);
        library.AddRouteToList(Named(L"AB"), list);
    }
    library.AddTrackToList(TrackKey(L"Walk"), lists[2]);
    library.AddKmlOverlayDataToList(Kml(L"Map"), lists[0]);
    library.AddJnxOverlayDataToList(Jnx(L"Raster"), lists[0]);
    library.TransactionComplete();

    bin::stringstream stream;
    {
        doc::Output_t out(stream, odb::DatabaseInfo(), L"");
        geographic.write(out);
    }
    EXPECT_EQ(fingerprint(stream.Buffer()),
              std::make_pair(std::size_t{1572}, std::uint64_t{1171797123234810840ULL}));
    // Taken once and used for both checks, because the list records hold the time of writing and a
    // second call could give other bytes.
    const Bytes_t written = Records(library);
    // The membership records carry no time: they are compared with the writer's of before.
    Bytes_t memberships;
    // The same walk as in Bodies, but the five leading bytes are kept with the body, so that
    // lengths and types enter the hash too. It expects whole records, as Records has just written
    // them.
    for (std::size_t at = 0; at + 5 <= written.size();)
    {
        const std::size_t end = at + 5 +
                                (written[at] | written[at + 1] << 8 | written[at + 2] << 16 |
                                 std::size_t{written[at + 3]} << 24);
        // Folder and list records, 'F' and 'I', are left out; the list records are the ones that
        // carry the time.
        if (std::string("RTWKJ").find(static_cast<char>(written[at + 4])) != std::string::npos)
            memberships.insert(memberships.end(), written.begin() + at, written.begin() + end);
        at = end;
    }
    // The library was given twelve memberships: six of waypoints, three of routes, and one each of
    // a track, a KML and a JNX overlay.
    EXPECT_EQ(fingerprint(memberships),
              std::make_pair(std::size_t{200}, std::uint64_t{465434532685958931ULL}));
    ReadRecords(read, written);
    read.RebuildKeyListTables();
    EXPECT_EQ(Records(read), written);
}

TEST_F(DataFileTest, OldFilesPlaceTheirListsByIndexAndTakeSmartTypes)
{
    // L1 (index 3), L2 (index 0), L3 (index 0), L4 (no index): L2, L4, L1, L3.
    OldFile_t file(130);
    // In these versions a flag tells whether an index into the root follows. The index is captured
    // by value, since the returned function runs after this one has ended.
    const auto indexed = [](std::uint32_t index)
    { return [index](bin::ostream& s, doc::Output_t&) { s << true << index; }; };
    file.List(1, L"L1", 0, indexed(3));
    file.List(2, L"L2", 0, indexed(0));
    file.List(3, L"L3", 0, indexed(0));
    file.List(4, L"L4", 0, [](bin::ostream& s, doc::Output_t&) { s << false; });
    file.Waypoint(4, L"A");
    file.Waypoint(4, L"A");
    file.Waypoint(9, L"B");
    ReadRecords(library, file.Bytes(), 130);
    EXPECT_EQ(RootLists(library), (std::vector<std::int32_t>{2, 4, 1, 3}));
    // Each test that asks which lists hold a key rebuilds these tables first, after the reading.
    library.RebuildKeyListTables();
    Database_t::ListIds_t holders;
    library.GetListsWithWptId(Key(L"A"), holders);
    EXPECT_EQ(holders, (Database_t::ListIds_t{4})) << "a pair named twice is read once";
    EXPECT_FALSE(library.WaypointIsInAList(Key(L"B"))) << "a pair of no list is dropped";

    // Header 1.01: a list without an index carries a placeholder.
    OldFile_t placeholder(120, 101);
    placeholder.List(1, L"L1", 0, [](bin::ostream& s, doc::Output_t&) { s << false << 7u; });
    placeholder.Waypoint(1, L"A");
    ReadRecords(library, placeholder.Bytes(), 120, 101);
    EXPECT_EQ(RootLists(library), (std::vector<std::int32_t>{1}));

    // Type 5 before 124 and type 8 before 158 were stored plain: they become smart lists
    // with the criteria of a new list of their type; 148 had no match-all flag.
    OldFile_t smart(123);
    // Both lists are written with only the flag and index of a plain list. Their criteria
    // therefore come from the reader, not from the file.
    smart.List(5, L"Downloads", List_t::eRecentDownloads,
               [](bin::ostream& s, doc::Output_t&) { s << true << 0u; });
    smart.List(8, L"Unlisted", List_t::eUnlistedData,
               [](bin::ostream& s, doc::Output_t&) { s << true << 1u; });
    ReadRecords(library, smart.Bytes(), 123);
    // The pointer form of the cast gives null for a list that stayed plain, which the assertion
    // reports before the criteria are used.
    const auto* downloads = dynamic_cast<const UserSmartList_t*>(library.GetList(5).Get());
    ASSERT_NE(downloads, nullptr);
    EXPECT_EQ(downloads->Criteria().size(), 2u);
    EXPECT_EQ(downloads->Name().Str(), L"Downloads");
    ASSERT_NE(dynamic_cast<const UserSmartList_t*>(library.GetList(8).Get()), nullptr);

    OldFile_t matchAll(148);
    matchAll.List(3, L"Smart", List_t::eUserSmartList,
                  [](bin::ostream& s, doc::Output_t&)
                  {
                      // After the parent folder comes the number of criteria directly, where later
                      // versions put the match-all flag in between. The list is expected to match
                      // all.
                      s << std::int32_t(gcAllData) << 1u;
                      // The old date layout: a span and units.
                      s << std::uint32_t(eDateCreated) << 604800.0 << std::int32_t(1);
                  });
    ReadRecords(library, matchAll.Bytes(), 148);
    const auto& week = dynamic_cast<const UserSmartList_t&>(*library.GetList(3));
    EXPECT_TRUE(week.MatchAll());
    ASSERT_EQ(week.Criteria().size(), 1u);
    EXPECT_EQ(week.Criteria()[0]->CriteriaType(), eDateCreated);
}

TEST_F(DataFileTest, EachVersionReadsWhatItCarries)
{
    // Before 116: no index; the lists go to the root in id order.
    OldFile_t plain(110);
    // Written as 7 and then 2, so that file order and id order differ and the expected order can
    // only come from the ids.
    plain.List(7, L"Seven", 0);
    plain.List(2, L"Two", 0);
    ReadRecords(library, plain.Bytes(), 110);
    EXPECT_EQ(RootLists(library), (std::vector<std::int32_t>{2, 7}));

    // Type 9 carries trip-day fields from 162 on, a plain list before.
    const auto dayList = [](std::uint16_t version)
    {
        // Both files are built by the same calls and differ only in their version. What tells the
        // reader to take the day fields is that version, not the list type alone.
        OldFile_t file(version);
        file.List(0, L"Day", List_t::eTripDay,
                  [](bin::ostream& s, doc::Output_t& out)
                  {
                      s << std::int32_t(gcAllData);
                      TripDayList_t(odb::Name_t(L"Day"), odb::Name_t(), 3, {}, 1).Write(out);
                  });
        return file.Bytes();
    };
    ReadRecords(library, dayList(161), 161);
    EXPECT_EQ(dynamic_cast<const TripDayList_t*>(library.GetList(0).Get()), nullptr);
    ReadRecords(library, dayList(175), 175);
    const auto* day = dynamic_cast<const TripDayList_t*>(library.GetList(0).Get());
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->DayNumber(), 3u);
}

TEST_F(DataFileTest, OldOverlayPairsNameWhicheverOverlayExists)
{
    OldFile_t file(129);
    file.List(0, L"Maps", 0, [](bin::ostream& s, doc::Output_t&) { s << false; });
    // The record has one type for both kinds of overlay and carries only a name, so the reader has
    // to find out the kind: "Map" is a KML overlay, "Raster" a JNX one, and "Gone" is neither.
    for (const wchar_t* name : {L"Map", L"Raster", L"Gone"})
        file.Add('K',
                 [&](bin::ostream& s, doc::Output_t& out)
                 {
                     s << std::int32_t(0);
                     odb::Name_t(name).Write(out);
                 });
    ReadRecords(library, file.Bytes(), 129);
    library.RebuildKeyListTables();
    EXPECT_TRUE(library.KeyIsInList(Kml(L"Map"), 0));
    EXPECT_TRUE(library.KeyIsInList(Jnx(L"Raster"), 0));
    EXPECT_FALSE(library.KmlOverlayDataIsInAList(Kml(L"Gone")));
}

// The lines the error reporter received while a reporter of this kind was alive.
std::vector<std::string> gReports;

// A free function has no object to collect into, so the lines go to the global list, which
// Reports_t empties.
void Report(const std::string& line)
{
    gReports.push_back(line);
}

// Puts the hook in place for one scope. It has to be made before the reading whose reports are
// checked.
class Reports_t
{
public:
    // Setting the hook gives back the one before it, which is kept for the destructor. Clearing
    // here and not at the end means each case counts only its own lines.
    Reports_t() : mPrevious(glo::SetErrorReportHook(&Report)) { gReports.clear(); }
    // Runs also when a failed ASSERT leaves the test early, so later tests get their reporter
    // back.
    ~Reports_t() { glo::SetErrorReportHook(mPrevious); }

private:
    glo::ErrorReportHook_t mPrevious;
};

TEST_F(DataFileTest, ACriterionTheReaderDoesNotTakeLeavesItsListAndTheRestIsRead)
{
    // A smart list holding the criterion and a data-type criterion after it, then a plain
    // list.
    const auto smartWith = [](const std::function<void(bin::ostream&)>& criterion)
    {
        OldFile_t file(182);
        file.List(0, L"Smart", List_t::eUserSmartList,
                  [&](bin::ostream& s, doc::Output_t&)
                  {
                      // Parent folder, match-all flag, then the number of criteria, which has to
                      // agree with the two written below.
                      s << std::int32_t(gcAllData) << true << 2u;
                      criterion(s);
                      s << std::uint32_t(eUserDataType) << std::int32_t(eTrackData);
                  });
        // The list after the smart one shows that the reader found the start of the next record,
        // whatever it made of the criterion.
        file.List(1, L"After", 0, [](bin::ostream& s, doc::Output_t&) { s << gcAllData; });
        return file.Bytes();
    };
    // The arguments are not in file order: the file has the kind, three 16-bit fields, the span
    // and then the units. The captures are copies because the writer runs later.
    const auto dated = [](std::uint32_t kind, std::uint32_t units, double span)
    {
        return [=](bin::ostream& s)
        {
            s << std::uint32_t(eDateCreated) << kind << std::uint16_t(0) << std::uint16_t(0)
              << std::uint16_t(0) << span << units;
        };
    };
    const auto coded = [](ListCriteriaType_t type, std::int32_t value, std::int32_t comparison)
    { return [=](bin::ostream& s) { s << std::uint32_t(type) << value << comparison; }; };
    const auto rated = [](float rating, std::int32_t comparison) {
        return [=](bin::ostream& s)
        { s << std::uint32_t(eGeocacheTerrain) << rating << comparison; };
    };
    const struct
    {
        const char* name;
        Bytes_t bytes;
        // What the report names; the data-type criterion after it is read unless the criteria
        // type is unknown.
        std::string named;
        bool after;
    } cases[] = {
        {"criteria type 12", smartWith([](bin::ostream& s) { s << 12u; }), "criteria type 12",
         false},
        {"date kind 9", smartWith(dated(9, 0, 60)), "date kind 9", true},
        {"units 4", smartWith(dated(0, 4, 60)), "date units 4", true},
        {"a span that is no number", smartWith(dated(0, 0, std::nan(""))), "span", true},
        {"comparison 6", smartWith(coded(eGeocacheSize, 1, 6)), "comparison 6", true},
        {"status 3", smartWith(coded(eGeocacheStatus, 3, 0)), "geocache status 3", true},
        {"a symbol compared by size", smartWith(coded(eWaypointSymbol, 7, eIsLessThan)),
         "symbol comparison 2", true},
        {"data type 8", smartWith([](bin::ostream& s) { s << std::uint32_t(eUserDataType) << 8; }),
         "data type 8", true},
        {"rating 9", smartWith(rated(9.0f, 0)), "rating 9.0", true},
        {"rating 0.5, below the dialog's", smartWith(rated(0.5f, 0)), "rating 0.5", true},
        {"rating 0.5 and comparison 6", smartWith(rated(0.5f, 6)), "comparison 6", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Reports_t reports;
        // The reading is expected to go through without an exception, so a criterion that is not
        // taken is reported but does not make the file unreadable.
        ReadRecords(library, c.bytes);
        // The criterion stays in its place, unread; with an unknown type, the rest goes with it.
        const auto& smart = dynamic_cast<const UserSmartList_t&>(*library.GetList(0));
        // With a known type the reader knows where the criterion ends, giving two criteria, the
        // first standing for one record. After type 12 it cannot tell, so one criterion stands for
        // both.
        ASSERT_EQ(smart.Criteria().size(), c.after ? 2u : 1u);
        const auto* kept = dynamic_cast<const ListUnreadCriteria_t*>(smart.Criteria()[0].Get());
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->RecordCount(), c.after ? 1u : 2u);
        if (c.after)
        {
            EXPECT_EQ(smart.Criteria()[1]->CriteriaType(), eUserDataType);
        }
        EXPECT_EQ(library.GetList(1)->Name().Str(), L"After");
        // Only the list records are compared, since the writer adds a record for the root folder
        // that the hand-built file does not have.
        EXPECT_EQ(Bodies(Records(library), 'I'), Bodies(c.bytes, 'I')) << "written back as read";
        ASSERT_EQ(gReports.size(), 1u);
        EXPECT_NE(gReports[0].find("smart list \"Smart\" keeps its criterion 1 of 2"),
                  std::string::npos)
            << gReports[0];
        // One line is expected even where two values are out of range: with rating 0.5 and
        // comparison 6 it names the comparison.
        EXPECT_NE(gReports[0].find(c.named), std::string::npos) << gReports[0];
    }

    // As many criteria as a list may hold, and one more: that list goes, with its members,
    // and the rest stays.
    for (const std::uint32_t count : {gcMaxListCriteria, gcMaxListCriteria + 1})
    {
        SCOPED_TRACE(count);
        OldFile_t file(182);
        for (const std::int32_t id : {0, 1})
            file.List(id, L"Smart", List_t::eUserSmartList,
                      [&](bin::ostream& s, doc::Output_t&)
                      {
                          // Only list 0 is brought to the limit or past it. List 1 has a single
                          // criterion and must survive in both rounds.
                          const std::uint32_t criteria = id == 0 ? count : 1;
                          s << std::int32_t(gcAllData) << true << criteria;
                          // This criterion is written as its type alone, which makes it easy to
                          // repeat up to the limit.
                          for (std::uint32_t c = 0; c < criteria; ++c)
                              s << std::uint32_t(eUnlisted);
                      });
        file.Waypoint(0, L"A");
        file.Waypoint(1, L"B");
        const Reports_t reports;
        ReadRecords(read, file.Bytes());
        read.RebuildKeyListTables();
        // True for a count of gcMaxListCriteria itself, so the limit is inclusive. The list, its
        // member A and its place in the root all follow this one value.
        const bool kept = count <= gcMaxListCriteria;
        EXPECT_EQ(read.ListExists(0), kept);
        if (kept)
        {
            EXPECT_EQ(dynamic_cast<const UserSmartList_t&>(*read.GetList(0)).Criteria().size(),
                      count);
        }
        EXPECT_EQ(read.KeyIsInList(Key(L"A"), 0), kept);
        EXPECT_TRUE(read.KeyIsInList(Key(L"B"), 1));
        EXPECT_EQ(RootLists(read),
                  kept ? (std::vector<std::int32_t>{0, 1}) : (std::vector<std::int32_t>{1}));
        ASSERT_EQ(gReports.size(), kept ? 0u : 1u);
        if (!kept)
        {
            // The text has the count written out, 257 for a limit of 256, so it has to change
            // along with gcMaxListCriteria.
            EXPECT_NE(gReports[0].find("smart list \"Smart\" is left out: it holds 257 criteria"),
                      std::string::npos)
                << gReports[0];
        }
    }
}

TEST_F(DataFileTest, ASmartListThatCannotReadACriterionNeverWidens)
{
    // A holds symbol 7; B comes to hold it during the test.
    odb::Waypoint_t seven = geographic.wpt_find(Key(L"A"))->second;
    // The change is made on a copy and handed back through wpt_update, then completed as a
    // transaction, which is how the lists come to hear of such a change later in this test.
    seven.Symbol(7);
    geographic.wpt_update(Key(L"A"), seven, false);
    geographic.transaction_complete();
    // A copy, not a reference: it has to keep B as it was, to put it back after each case.
    const odb::Waypoint_t b = geographic.wpt_find(Key(L"B"))->second;

    using Criteria_t = std::function<void(bin::ostream&)>;
    const Criteria_t sevens = [](bin::ostream& s)
    { s << std::uint32_t(eWaypointSymbol) << std::int32_t(7) << std::int32_t(eIs); };
    // A known type with a rating out of range, so it is unread but its end is known, and a
    // criterion after it can still be read.
    const Criteria_t hard = [](bin::ostream& s)
    { s << std::uint32_t(eGeocacheTerrain) << 9.0f << std::int32_t(eIs); };
    // A criteria type no build knows, and what followed it.
    const Criteria_t unknown = [](bin::ostream& s) { s << 12u << std::int32_t(1); };
    // A span in units 7, in the date layout before data version 180 and in the current one.
    const Criteria_t oldSpan = [](bin::ostream& s)
    { s << std::uint32_t(eDateCreated) << 60.0 << std::int32_t(7); };
    const Criteria_t span = [](bin::ostream& s)
    {
        s << std::uint32_t(eDateCreated) << std::uint32_t(eInTheLast) << std::uint16_t(0)
          << std::uint16_t(0) << std::uint16_t(0) << 60.0 << 7u;
    };
    // Written as a type with no fields. It takes the place of a criterion of an older file whose
    // bytes could not be understood and so cannot be put into the current layout. The old span,
    // whose fields are known, is written in the current layout instead.
    const Criteria_t marker = [](bin::ostream& s) { s << gcUnreadCriteriaType; };
    // A smart list of the criteria holding B, as a list stored before it was judged again.
    const auto file =
        [](std::uint16_t version, bool matchAll, const std::vector<Criteria_t>& criteria)
    {
        OldFile_t records(version);
        records.List(0, L"Smart", List_t::eUserSmartList,
                     [&](bin::ostream& s, doc::Output_t&)
                     {
                         s << std::int32_t(gcAllData) << matchAll
                           << static_cast<std::uint32_t>(criteria.size());
                         for (const Criteria_t& criterion : criteria)
                             criterion(s);
                     });
        // B is stored as a member although it does not hold symbol 7, so a refresh that did
        // nothing would leave it in and be noticed.
        records.Waypoint(0, L"B");
        return records.Bytes();
    };
    const std::set<std::wstring> none, a{L"A"}, ab{L"A", L"B"};
    const struct
    {
        const char* name;
        std::uint16_t version;
        // An unread criterion is met by no waypoint. With match-all it empties the list: sevens
        // and hard give nothing, even once B holds symbol 7. With match-any it adds nothing: hard
        // or sevens gives A, then A and B.
        bool matchAll;
        std::vector<Criteria_t> criteria;
        // What the list holds after a refresh, and once B holds symbol 7 too.
        std::set<std::wstring> refreshed, updated;
        // What the save writes when not the criteria read.
        std::vector<Criteria_t> written;
    } cases[] = {
        {"sevens", 182, true, {sevens}, a, ab, {}},
        {"hard", 182, true, {hard}, none, none, {}},
        {"sevens and hard", 182, true, {sevens, hard}, none, none, {}},
        {"hard or sevens", 182, false, {hard, sevens}, a, ab, {}},
        {"unknown, then sevens", 182, true, {unknown, sevens}, none, none, {}},
        {"sevens or unknown", 182, false, {sevens, unknown}, a, ab, {}},
        {"an old span and sevens", 170, true, {oldSpan, sevens}, none, none, {span, sevens}},
        {"sevens or an old span", 170, false, {sevens, oldSpan}, a, ab, {sevens, span}},
        {"old sevens and unknown", 170, true, {sevens, unknown}, none, none, {sevens, marker}},
        {"old sevens or unknown", 170, false, {sevens, unknown, hard}, a, ab, {sevens, marker}},
    };
    // Goes through the waypoints of the database and asks the library about each, so the result
    // does not depend on the order in which the list holds them.
    const auto members = [&](const Database_t& from)
    {
        std::set<std::wstring> names;
        for (auto w = geographic.wpt_begin(); w != geographic.wpt_end(); ++w)
            if (from.KeyIsInList(w->first, 0))
                names.insert(w->first.Name());
        return names;
    };
    // The order matters: the key tables are rebuilt from the members read, then the smart lists
    // judge the waypoints again, and the transaction completes the change.
    const auto refreshed = [](Database_t& into, const Bytes_t& bytes, std::uint16_t version)
    {
        ReadRecords(into, bytes, version);
        into.RebuildKeyListTables();
        into.RefreshAllUserSmartLists();
        into.TransactionComplete();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Reports_t reports;
        refreshed(library, file(c.version, c.matchAll, c.criteria), c.version);
        EXPECT_EQ(members(library), c.refreshed);

        odb::Waypoint_t alsoSeven = b;
        alsoSeven.Symbol(7);
        // No refresh is called on the library after this. The updated set therefore checks that
        // the list follows a change of the database by itself, and that an unread criterion still
        // holds then.
        geographic.wpt_update(Key(L"B"), alsoSeven, false);
        geographic.transaction_complete();
        EXPECT_EQ(members(library), c.updated);

        // Saved, the list keeps what it could not read, and reads back as it was.
        const Bytes_t saved = Records(library);
        // Version 182 whatever the case was read from, since saving always uses the current
        // layout. An empty written stands for the criteria as they were read.
        const Bytes_t expected = file(182, c.matchAll, c.written.empty() ? c.criteria : c.written);
        EXPECT_EQ(Bodies(saved, 'I'), Bodies(expected, 'I'));
        // A second round through another library: the kept criterion must hold the list back there
        // as well, and be written the same again.
        refreshed(read, saved, 182);
        EXPECT_EQ(members(read), c.updated);
        EXPECT_EQ(Bodies(Records(read), 'I'), Bodies(saved, 'I'));

        // Without this the next case would start with B holding symbol 7, and a list expected to
        // have only A would have both.
        geographic.wpt_update(Key(L"B"), b, false);
        geographic.transaction_complete();
    }
}

TEST_F(DataFileTest, DamagedFilesAreRefusedOrRepaired)
{
    Bytes_t truncated = Records(library);
    // Cuts into the last record, whose length then reaches past the end of the data.
    truncated.resize(truncated.size() - 3);
    EXPECT_THROW(ReadRecords(read, truncated), odb::BadStream_t);

    // Folders naming each other as parents.
    OldFile_t cycle(182);
    // 3 - id makes folder 2 the parent of 1 and folder 1 the parent of 2, so neither leads up to
    // the root.
    for (const std::int32_t id : {1, 2})
        cycle.Add('F',
                  [&](bin::ostream& s, doc::Output_t& out)
                  {
                      s << id;
                      Folder_t(odb::Name_t(L"F" + std::to_wstring(id)), 3 - id, Folder_t::eFolder)
                          .Write(out);
                  });
    EXPECT_THROW(ReadRecords(read, cycle.Bytes()), odb::BadStream_t);

    // A folder listing itself and a list twice, a list no folder lists, a missing child, an
    // unknown record type: each child once, the rest in the root, the unknown skipped.
    OldFile_t repaired(182);
    // Of the four children named, the folder itself and the missing list 7 go, and list 0 stays
    // once, which leaves one child.
    repaired.Add('F',
                 [](bin::ostream& s, doc::Output_t& out)
                 {
                     s << std::int32_t(1);
                     Folder_t folder(odb::Name_t(L"Self"), gcAllData, Folder_t::eFolder);
                     for (const ItemId_t& child : {ItemId_t::Folder(1), ItemId_t::List(0),
                                                   ItemId_t::List(0), ItemId_t::List(7)})
                         folder.AddChild(child);
                     folder.Write(out);
                 });
    repaired.List(0, L"Listed", 0, [](bin::ostream& s, doc::Output_t&) { s << std::int32_t(1); });
    // The list names folder 1 as its parent, but that folder does not name it as a child. The
    // folder's children decide, so the list moves to the root and its parent id is changed to
    // match.
    repaired.List(2, L"Orphan", 0, [](bin::ostream& s, doc::Output_t&) { s << std::int32_t(1); });
    // The length in front of the record lets the reader pass over a type it does not know.
    repaired.Add('Z', [](bin::ostream& s, doc::Output_t&) { s << 42; });
    ReadRecords(read, repaired.Bytes());
    ASSERT_EQ(read.OrderedChildren(1).size(), 1u);
    EXPECT_EQ(read.OrderedChildren(1)[0], ItemId_t::List(0));
    // The 1 is the folder "Self", not a list. It was written with the root as its parent, but no
    // root record in the file names it as a child.
    EXPECT_EQ(RootLists(read), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(read.GetList(2)->ParentFolderId(), gcAllData);
    EXPECT_EQ(read.GetFolder(1).ParentFolderId(), gcAllData);

    // Pruning alone: what the library lacks goes, at any depth.
    OrderedItems_t children;
    for (const ItemId_t& child : {ItemId_t::List(0), ItemId_t::Folder(1), ItemId_t::Folder(5)})
        children.push_back(child);
    // List 9 does not exist and is planted one level down. Folder 5 goes from the list passed in,
    // leaving two, and list 9 goes from folder 1, leaving only list 0 there.
    read.FolderForRename(1).Children().push_back(ItemId_t::List(9));
    read.RemoveNonexistantChildItems(children);
    EXPECT_EQ(children.size(), 2u);
    EXPECT_EQ(read.OrderedChildren(1).size(), 1u);
}
} // namespace
