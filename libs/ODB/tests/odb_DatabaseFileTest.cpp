/*
 * Saves databases to bytes in memory, takes the bytes apart into typed records, edits them, and
 * checks what loading makes of the result. Split and Joined stand between Saved and Load, so a
 * test can drop or double one record and leave the rest alone. Damaged records and old data
 * versions are built by hand, since saving a database at gcVersion would not give them. A refused
 * file shows as an exception, a tolerated one by the rows it leaves in a new database. The header
 * is passed beside the bytes, so a test picks the version for reading independently of them.
 */
#include "BIN/bin_record.h"
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Exception.h"
#include "ODB/odb_BadStream.h"
#include "ODB/odb_Database.h"
#include "ODB/odb_DatabaseInfo.h"
#include "ODB/odb_GeocacheData.h"
#include "ODB/odb_Thumbnail.h"
#include "ODB/odb_Track.h"
#include "ODB/tests/odb_TestDocument.h"
#include "ODB/tests/odb_TestTables.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace odb
{
namespace
{
using test::Bytes_t;
using test::Key;
using test::LeBytes_t;

constexpr std::uint16_t gcVersion = 182;

using Frames_t = std::vector<std::pair<char, Bytes_t>>;

// The bytes hold records alone, with no header in front. Folder comes before version here, while
// Load takes them the other way round.
Bytes_t Saved(const Database_t& db, const std::wstring& folder = L"",
              std::uint16_t version = gcVersion)
{
    bin::stringstream stream;
    doc::Output_t out(stream, test::Header(version), folder);
    out << db;
    EXPECT_TRUE(stream.good());
    return stream.Buffer();
}

// Callers pass a new database, so the counts they check come from the file alone. Exceptions of
// read reach them uncaught, which the refusal tests rely on.
void Load(Database_t& db, const Bytes_t& bytes, std::uint16_t version = gcVersion,
          const std::wstring& folder = L"")
{
    bin::stringstream stream(bytes);
    doc::Input_t in(stream, test::Header(version), folder);
    db.read(in);
}

Frames_t Split(const Bytes_t& bytes)
{
    Frames_t frames;
    bin::stringstream stream(bytes);
    for (;;)
    {
        bin::record_t record(' ');
        stream >> record;
        // The end of the bytes and a cut frame look the same here: an incomplete last record is
        // dropped without a word. Use this for complete files only.
        if (stream.fail())
            return frames;
        frames.emplace_back(record.Type(), record.Buffer());
    }
}

// Undoes Split. A frame is a four-byte length, one type byte and the body, and the length counts
// the body alone: three bytes of body make a frame of 4 + 1 + 3 = 8 bytes.
Bytes_t Joined(const Frames_t& frames)
{
    LeBytes_t bytes;
    for (const auto& [type, body] : frames)
        bytes.U32(static_cast<std::uint32_t>(body.size()))
            .U8(static_cast<std::uint8_t>(type))
            .Bytes(body);
    return bytes.Get();
}

std::string Types(const Bytes_t& bytes)
{
    std::string types;
    for (const auto& frame : Split(bytes))
        types += frame.first;
    return types;
}

const Bytes_t gcVolume{0x02, 0x00, 0x00, 0x00, 0x56, 0x00, 0x01};
const Bytes_t gcEnd{0x0A, 0x00, 0x00, 0x00, 0x58, 0x45, 0x6E, 0x64,
                    0x4F, 0x66, 0x46, 0x69, 0x6C, 0x65, 0x00};

Bytes_t Concat(std::initializer_list<Bytes_t> parts)
{
    LeBytes_t bytes;
    for (const Bytes_t& part : parts)
        bytes.Bytes(part);
    return bytes.Get();
}

Database_t Fresh()
{
    return Database_t(Name_t(L"Trip"), 32);
}
} // namespace

TEST(DatabaseFile, AnEmptyDatabaseIsItsVolumeAndTheEndRecord)
{
    const Database_t db = Fresh();
    const Bytes_t bytes = Saved(db);
    EXPECT_EQ(Concat({gcVolume, gcEnd}), bytes);
    Database_t back = Fresh();
    Load(back, bytes);
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(db.vol(), back.vol());
}

TEST(DatabaseFile, BadFilesAreRefused)
{
    const Bytes_t otherEnd = LeBytes_t().U32(4).U8('X').Text("End").Get();
    const Bytes_t unknown = LeBytes_t().U32(3).U8('Q').U8(1).U8(2).U8(3).Get();
    const Bytes_t shortVolume = LeBytes_t().U32(1).U8('V').U8(0).Get();
    // Keeps the length and the type but none of the body that the length promises.
    const Bytes_t cutFrame = Bytes_t(gcVolume.begin(), gcVolume.begin() + 5);
    // Announces 4294967280 bytes of body and brings one.
    const Bytes_t hugeFrame = LeBytes_t().U32(0xFFFFFFF0u).U8('W').U8(0).Get();
    // The end record may come before others, as in the row with gcVolume after it, but a later
    // record of its type with another text cancels it. Alone it is not enough. A repeated volume
    // and a well-formed record of unknown type do no harm.
    const struct
    {
        const char* name;
        Bytes_t bytes;
        bool good;
    } cases[] = {
        {"smallest", Concat({gcVolume, gcEnd}), true},
        {"unknown type skipped", Concat({gcVolume, unknown, gcEnd}), true},
        {"records after the end", Concat({gcEnd, gcVolume}), true},
        {"no end", gcVolume, false},
        {"end alone", gcEnd, false},
        {"empty", Bytes_t(), false},
        {"end cleared by another text", Concat({gcVolume, gcEnd, otherEnd}), false},
        {"short body", Concat({shortVolume, gcEnd}), false},
        {"cut frame", Concat({gcEnd, gcVolume, cutFrame}), false},
        {"frame longer than the file", Concat({gcVolume, gcEnd, hugeFrame}), false},
        {"doubled volume still good", Concat({gcVolume, gcVolume, gcEnd}), true},
    };
    for (const auto& c : cases)
    {
        Database_t db = Fresh();
        if (c.good)
            EXPECT_NO_THROW(Load(db, c.bytes)) << c.name;
        else
            EXPECT_THROW(Load(db, c.bytes), BadStream_t) << c.name;
    }
}

TEST(DatabaseFile, AnotherDocumentTypeOrANewerVersionIsRefused)
{
    const Bytes_t bytes = Concat({gcVolume, gcEnd});
    Database_t db = Fresh();
    EXPECT_THROW(Load(db, bytes, gcVersion + 1), doc::InvalidVersionException_t);
    // Too old is refused like too new; 146 is still read in the draw order test below.
    EXPECT_THROW(Load(db, bytes, 143), doc::InvalidVersionException_t);
    bin::stringstream stream(bytes);
    // Load builds its own header, so this one is made by hand. It differs from test::Header in the
    // document type alone, which must therefore be the cause of the refusal.
    doc::Info_t other(doc::DocumentType("VtRx"), test::Header(gcVersion).DataVersion(),
                      doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                      doc::AppName_t(L"Kelvane"), doc::Version_t(102));
    doc::Input_t in(stream, other, L"");
    EXPECT_THROW(db.read(in), doc::InvalidVersionException_t);
}

TEST(DatabaseFile, ReadingRenamesADuplicateWaypointAndRestoresMissingVias)
{
    Database_t db = Fresh();
    test::AddRow(db);
    RouteId_t route = test::Named(L"Leg");
    db.rte_insert(route, test::Through(db, {Key(L"A"), Key(L"B")}));
    // The waypoint records lead the file, so frames[0] is A and frames[1] is B.
    Frames_t frames = Split(Saved(db));
    // Drop the record of B and double the one of A.
    Frames_t edited;
    for (const auto& frame : frames)
    {
        if (frame.first == 'W' && frame == frames[1])
            continue;
        edited.push_back(frame);
        if (frame.first == 'W' && frame == frames[0])
            edited.push_back(frame);
    }
    Database_t back = Fresh();
    Load(back, Joined(edited));
    // A, its renamed copy, the re-created B and C to F.
    ASSERT_EQ(7u, back.wpt_size());
    const auto a = back.wpt_find(Key(L"A"));
    const auto b = back.wpt_find(Key(L"B"));
    ASSERT_NE(back.wpt_end(), a);
    ASSERT_NE(back.wpt_end(), b);
    // B has no record left and is re-created because the route names it: at A's position, with
    // symbol 18 and display mode 0.
    EXPECT_EQ(a->second.Position(), b->second.Position());
    EXPECT_EQ(18, b->second.Symbol());
    EXPECT_EQ(0, b->second.DisplayMode());
    EXPECT_EQ(1u, back.rte_size());
    EXPECT_EQ(2u, back.WptToRouteIndex().size());
}

TEST(DatabaseFile, TakenKeysAndDanglingReferencesAreBadFiles)
{
    Database_t db = Fresh();
    test::AddRow(db);
    RouteId_t route = test::Named(L"Leg");
    db.rte_insert(route, test::Through(db, {Key(L"A"), Key(L"B")}));
    // This record refers to the route, so dropping the 'R' record leaves the reference without a
    // target.
    db.rt0_insert(Route0_t(route, true));
    db.map_insert(Map_t(7, L"Alps", 3, L"Topo", L"Europe"));
    const Frames_t frames = Split(Saved(db));
    // Each edit doubles or drops the first record of its type.
    const struct
    {
        char type;
        bool doubled;
    } cases[] = {{'0', true}, {'R', false}, {'L', true}};
    for (const auto& c : cases)
    {
        Frames_t edited;
        bool done = false;
        for (const auto& frame : frames)
        {
            // done limits the edit to the first match. A hit is pushed by both ifs when doubled is
            // set and by neither when it is not.
            const bool hit = !done && frame.first == c.type;
            done = done || hit;
            if (!hit || c.doubled)
                edited.push_back(frame);
            if (hit && c.doubled)
                edited.push_back(frame);
        }
        Database_t back = Fresh();
        // A second '0' or 'L' record with a taken key is refused, where a second waypoint record
        // is renamed.
        EXPECT_THROW(Load(back, Joined(edited)), BadStream_t) << c.type;
    }
    Database_t back = Fresh();
    Load(back, Joined(frames));
    EXPECT_EQ(1u, back.rt0().size());
}

// A waypoint record of the data version.
Bytes_t WaypointRecord(const WaypointId_t& key, const Waypoint_t& wpt, std::uint16_t version)
{
    // The body is the key's bytes followed directly by the waypoint's. Both must be written at the
    // version under which the record will be read.
    Bytes_t body = test::Written(key, version);
    const Bytes_t tail = test::Written(wpt, version);
    body.insert(body.end(), tail.begin(), tail.end());
    return Joined({{'W', body}});
}

TEST(DatabaseFile, OldWaypointTypesAndDisplayModesAreRepaired)
{
    Waypoint_t plain(test::At(1, 2));
    plain.DisplayMode(3);
    Waypoint_t labelled(test::At(1, 2));
    labelled.DisplayMode(4);
    Waypoint_t cache(test::At(1, 2));
    cache.GeocacheData(GeocacheData_t());
    const struct
    {
        WaypointType_t::Type_t type;
        // A reference, so the three waypoints above must outlive the table.
        const Waypoint_t& wpt;
        std::uint16_t version;
        WaypointType_t::Type_t expectedType;
        DisplayMode_t expectedMode;
    } cases[] = {
        {WaypointType_t::GeotaggedPhoto, plain, 159, WaypointType_t::UserWaypoint, 0},
        {WaypointType_t::UserWaypoint, labelled, 159, WaypointType_t::UserWaypoint, 1},
        {WaypointType_t::UserWaypoint, cache, 159, WaypointType_t::Geocache, cache.DisplayMode()},
        {WaypointType_t::Geocache, plain, 182, WaypointType_t::UserWaypoint, 3},
        {WaypointType_t::GeotaggedPhoto, plain, 160, WaypointType_t::GeotaggedPhoto, 3},
    };
    // At 159 a photo waypoint becomes a user waypoint, mode 3 turns into 0 and 4 into 1, and a
    // user waypoint with cache data becomes a geocache. At 160 the photo waypoint keeps its type
    // and its mode 3. A geocache without cache data is turned into a user waypoint even at 182,
    // with its mode left alone.
    for (const auto& c : cases)
    {
        Database_t db = Fresh();
        // A waypoint and the end record load without a volume record.
        Load(db, Concat({WaypointRecord(Key(L"P", c.type), c.wpt, c.version), gcEnd}), c.version);
        ASSERT_EQ(1u, db.wpt_size());
        EXPECT_EQ(c.expectedType, db.wpt_begin()->first.Type().Value()) << c.version;
        EXPECT_EQ(c.expectedMode, db.wpt_begin()->second.DisplayMode()) << c.version;
    }
}

TEST(DatabaseFile, OldKmlOverlaysTakeTheFirstKnownDrawOrderOfTheirGroundOverlays)
{
    constexpr std::uint16_t version = 146;
    Frames_t frames;
    KmlOverlayData_t data;
    KmlOverlayData_t::GroundOverlayIds_t ids;
    const std::pair<const char*, int> drawOrders[] = {{"a", -1}, {"b", 5}, {"c", 7}};
    for (const auto& [id, order] : drawOrders)
    {
        using Degrees_t = glo::Optional_t<double>;
        const KmlGroundOverlay_t overlay({}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                         order >= 0 ? glo::Optional_t<std::int32_t>(order)
                                                    : glo::Optional_t<std::int32_t>(),
                                         DegreesBox_t(Degrees_t(1.0), Degrees_t(0.0),
                                                      Degrees_t(1.0), Degrees_t(0.0), Degrees_t()));
        Bytes_t body = test::Written(KmlGroundOverlayId_t(id), version);
        const Bytes_t tail = test::Written(overlay, version);
        body.insert(body.end(), tail.begin(), tail.end());
        frames.emplace_back('k', body);
        ids.insert(KmlGroundOverlayId_t(id));
    }
    data.GroundOverlayIds(ids);
    Bytes_t body = test::Written(KmlOverlayDataId_t(Name_t(L"Overlay")), version);
    const Bytes_t tail = test::Written(data, version);
    body.insert(body.end(), tail.begin(), tail.end());
    frames.emplace_back('K', body);
    Database_t db = Fresh();
    Load(db, Concat({Joined(frames), gcEnd}), version);
    ASSERT_EQ(1u, db.kovl_size());
    // Overlay a has no order, which -1 stands for above, and is passed over; b gives 5, and c's 7
    // no longer counts.
    EXPECT_EQ(5, db.kovl_begin()->second.DrawOrder());
    EXPECT_EQ(3u, db.GroundOverlayIndex().size());
}

TEST(DatabaseFile, ADatabaseRoundTripsByteForByteWithItsSideFolders)
{
    const tst::ScratchFolder_t scratch;
    const std::filesystem::path folder = scratch.Path();
    Database_t db = Fresh();
    test::AddRow(db);
    RouteId_t route = test::Named(L"Leg");
    db.rte_insert(route, test::Through(db, {Key(L"A"), Key(L"C"), Key(L"F")}));
    db.trk_insert(test::TrackKey(L"Walk"), test::Along({test::At(0, 0), test::At(100, 100)}));
    db.map_insert(Map_t(7, L"Alps", 3, L"Topo", L"Europe"));
    const Bytes_t first = Saved(db, folder.wstring() + L"/");
    EXPECT_EQ("WWWWWWRTLVX", Types(first));
    EXPECT_TRUE(std::filesystem::is_directory(ThumbnailFolder(folder.wstring() + L"/")));
    EXPECT_TRUE(std::filesystem::is_directory(SegmentsFolder(folder.wstring() + L"/")));
    Database_t back = Fresh();
    Load(back, first, gcVersion, folder.wstring() + L"/");
    // Saving what was loaded and comparing bytes covers each written field, so a value that
    // reading loses or alters shows up without a check of its own.
    EXPECT_EQ(first, Saved(back, folder.wstring() + L"/"));
    EXPECT_EQ(db.vol(), back.vol());
    // In memory the same.
    const Bytes_t memory = Saved(db);
    Database_t inMemory = Fresh();
    Load(inMemory, memory);
    EXPECT_EQ(memory, Saved(inMemory));
    std::filesystem::remove_all(folder);
}
} // namespace odb
