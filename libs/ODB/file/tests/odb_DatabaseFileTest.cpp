/*
 * Checks which bytes a database is saved as, and which bytes a load accepts, repairs or refuses.
 * Saved turns a database into bytes and Split cuts them into pairs of type and body. Tests drop or
 * double pairs, JoinedFrames packs them again, and Load reads the result into a fresh database.
 * Other tests build records for older data versions by hand. The writer and Load must be given the
 * same data version, because it decides how bodies are read. The debug log outlives a single test,
 * so LogTail_t reads just what was added after its construction.
 */
#include "BIN/bin_record.h"
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/core/odb_BadStream.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/workspace/odb_Thumbnail.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_Fnv1a.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
using test::Raw;

// Default data version for Saved and Load, and the highest one these tests load successfully: the
// same bytes under a header of 183 are refused. Tests of older files pass their own version to
// both the writer and Load.
constexpr std::uint16_t gcVersion = 182;

using Frames_t = std::vector<std::pair<char, Bytes_t>>;

// Returns everything the database writes after a header of the given version. The header itself
// goes to the Output_t constructor, and the returned bytes begin with the first record. The stream
// check is an EXPECT because gtest's ASSERT macros need a function returning void.
Bytes_t Saved(const Database_t& db, const std::wstring& folder = L"",
              std::uint16_t version = gcVersion)
{
    bin::stringstream stream;
    doc::Output_t out(stream, test::Header(version), folder);
    out << db;
    EXPECT_TRUE(stream.good());
    return stream.Buffer();
}

// Reads into the database passed in, so a test can inspect it afterwards. Exceptions from read
// pass through to the caller, which the refusal tests rely on. The version must be the one the
// bytes were written with, as it comes from the header and not from the bytes.
void Load(Database_t& db, const Bytes_t& bytes, std::uint16_t version = gcVersion,
          const std::wstring& folder = L"")
{
    bin::stringstream stream(bytes);
    doc::Input_t in(stream, test::Header(version), folder);
    db.read(in);
}

// Cuts saved bytes into their records, in file order. The loop ends at the first read that fails,
// which is how the end of the buffer is noticed, so a broken frame would also end the list without
// an error. Use it on complete output.
Frames_t Split(const Bytes_t& bytes)
{
    Frames_t frames;
    bin::stringstream stream(bytes);
    for (;;)
    {
        bin::record_t record(' ');
        stream >> record;
        if (stream.fail())
            return frames;
        frames.emplace_back(record.Type(), record.Buffer());
    }
}

// The reverse of Split. Each frame is a 32-bit body size, a type byte and the body, and the size
// leaves out the five leading bytes: a body of 3 bytes gives a frame of 8 with the size field
// holding 3. Sizes are computed afresh, so edited frames stay well formed and a refusal must come
// from their content.
Bytes_t JoinedFrames(const Frames_t& frames)
{
    LeBytes_t bytes;
    for (const auto& [type, body] : frames)
        bytes.U32(static_cast<std::uint32_t>(body.size()))
            .U8(static_cast<std::uint8_t>(type))
            .Text(Raw(body));
    return bytes.Vector();
}

// Gives one character per record in file order, so a single string comparison checks both the
// kinds written and their sequence.
std::string FrameTypes(const Bytes_t& bytes)
{
    std::string types;
    for (const auto& frame : Split(bytes))
        types += frame.first;
    return types;
}

// Frames written out as literal bytes, not built by the helpers, so the empty database test
// compares the writer with fixed data.
const Bytes_t gcVolume{0x02, 0x00, 0x00, 0x00, 0x56, 0x00, 0x01};
const Bytes_t gcEnd{0x0A, 0x00, 0x00, 0x00, 0x58, 0x45, 0x6E, 0x64,
                    0x4F, 0x66, 0x46, 0x69, 0x6C, 0x65, 0x00};

Bytes_t Concat(std::initializer_list<Bytes_t> parts)
{
    LeBytes_t bytes;
    for (const Bytes_t& part : parts)
        bytes.Text(Raw(part));
    return bytes.Vector();
}

Database_t FreshTrip()
{
    return Database_t(Name_t(L"Trip"), 32);
}

// Waypoints A to F, a route through A and B that route 0 names, a track, a map, a JNX
// overlay, a KML overlay over two ground overlays, two geocache visits and a boat.
void AddEveryKind(Database_t& db)
{
    // The waypoints come first because the route is built from the A and B found in the database.
    // The route is likewise inserted before route 0 refers to it.
    test::AddRow(db);
    RouteId_t route = test::Named(L"Leg");
    db.rte_insert(route, test::Through(db, {Key(L"A"), Key(L"B")}));
    db.rt0_insert(Route0_t(route, true));
    db.trk_insert(test::TrackKey(L"Walk"), test::Along({test::At(0, 0), test::At(100, 100)}));
    db.map_insert(Map_t(7, L"Alps", 3, L"Topo", L"Europe"));
    JnxOverlayData_t jnx(L"", L"Raster", L"Provider", L"", L"", 0, geo::Box_t(), {}, 0, false, 0, 0,
                         0, 0);
    jnx.TileIds({JnxTileId_t("t1"), JnxTileId_t("t2")});
    db.jovl_insert(JnxOverlayDataId_t(Name_t(L"Raster")), jnx);
    GroundOverlayMap_t govls;
    govls.emplace(KmlGroundOverlayId_t("g1"), test::BoxedGroundOverlay(1));
    govls.emplace(KmlGroundOverlayId_t("g2"), test::BoxedGroundOverlay(2));
    // The listing is made from the same map that is passed beside it, so each id the KML overlay
    // lists has its ground overlay. Dropping one of those records later is what makes a dangling
    // reference.
    db.kovl_insert(KmlOverlayDataId_t(Name_t(L"Photo map")), test::Listing(govls), govls);
    db.visit_insert(3, GeocacheVisit_t(L"GC1", GeocacheVisit_t::eFound, glo::Time_t(100L), L"", {},
                                       {}, {}, false, {}));
    db.visit_insert(9, GeocacheVisit_t(L"GC2", GeocacheVisit_t::eNotFound, glo::Time_t(200L),
                                       L"dark", {}, {}, {}, false, {}));
    db.vehicle_insert(4, glo::SmartPtr_t<VehicleIntf_t>(new Boat_t(L"Skiff")));
}

// The new part of the application's debug log since the mark (its size then).
class LogTail_t
{
public:
    // Must be constructed before the action whose messages are wanted, since whatever was logged
    // earlier lies before the mark.
    LogTail_t() : mMark(Size()) {}
    std::string Text() const
    {
        // Binary mode keeps offsets equal to the byte count taken as the mark. A log that cannot
        // be opened gives an empty string.
        std::ifstream file(win::FsPath(win::DebugServer().Path()), std::ios::binary);
        file.seekg(static_cast<std::streamoff>(mMark));
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    static std::uintmax_t Size()
    {
        std::error_code error;
        const std::uintmax_t size =
            std::filesystem::file_size(win::FsPath(win::DebugServer().Path()), error);
        // On failure file_size returns the largest value of its type, not zero. A log that does
        // not exist yet must count as empty, so that its text is read from the start.
        return error ? 0 : size;
    }
    std::uintmax_t mMark;
};

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The debug log is on when the setting is on before the log is first used.
class DebugLogOn_t : public ::testing::Environment
{
public:
    // gtest runs this before the first test, so the setting is already stored when a test first
    // touches the log.
    void SetUp() override
    {
        win::test::TestTree();
        win::Registry().mShowDebug.Set(true);
        win::Registry().mShowDebug.Flush();
    }
};
// The variable exists so that the registration runs during static initialization, ahead of the
// tests. gtest takes ownership of the environment and deletes it, so nothing here may do so.
const auto* const gcDebugLogOn = ::testing::AddGlobalTestEnvironment(new DebugLogOn_t);
} // namespace

TEST(DatabaseFile, AnEmptyDatabaseIsItsVolumeAndTheEndRecord)
{
    const Database_t db = FreshTrip();
    const Bytes_t bytes = Saved(db);
    EXPECT_EQ(Concat({gcVolume, gcEnd}), bytes);
    Database_t back = FreshTrip();
    Load(back, bytes);
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(db.vol(), back.vol());
}

TEST(DatabaseFile, BadFilesAreRefused)
{
    // A well-formed record of the end type with a different text. Placed after a proper end record
    // it makes the file bad again, so the last record of that type decides.
    const Bytes_t otherEnd = LeBytes_t().U32(4).U8('X').CText("End").Vector();
    const Bytes_t unknown = LeBytes_t().U32(3).U8('Q').U8(1).U8(2).U8(3).Vector();
    const Bytes_t shortVolume = LeBytes_t().U32(1).U8('V').U8(0).Vector();
    // Keeps the size and the type byte but none of the two body bytes the size announces.
    const Bytes_t cutFrame = Bytes_t(gcVolume.begin(), gcVolume.begin() + 5);
    // Announces almost 4 GB but carries one byte, so the load has to refuse it with BadStream_t
    // and not fail in some other way.
    const Bytes_t hugeFrame = LeBytes_t().U32(0xFFFFFFF0u).U8('W').U8(0).Vector();
    const struct
    {
        const char* name;
        Bytes_t bytes;
        // Reading goes on past the end record, so its position does not matter, but it must be
        // present and must not be the sole record. A volume is not required as such: the waypoint
        // tests below load one waypoint and an end record.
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
        // A new database for each case, so nothing left by a refused load can affect the next one.
        Database_t db = FreshTrip();
        if (c.good)
            EXPECT_NO_THROW(Load(db, c.bytes)) << c.name;
        else
            EXPECT_THROW(Load(db, c.bytes), BadStream_t) << c.name;
    }
}

TEST(DatabaseFile, AnotherDocumentTypeOrANewerVersionIsRefused)
{
    const Bytes_t bytes = Concat({gcVolume, gcEnd});
    Database_t db = FreshTrip();
    EXPECT_THROW(Load(db, bytes, gcVersion + 1), doc::InvalidVersionException_t);
    bin::stringstream stream(bytes);
    // Keeps the data version at 182, which is accepted elsewhere, so the refusal cannot be blamed
    // on the version number.
    doc::Info_t other(doc::DocumentType("VtRx"), test::Header(gcVersion).DataVersion(),
                      doc::AppBuildInfo_t(doc::Version_t(100), L"", L"", L""),
                      doc::AppName_t(L"Kelvane"), doc::Version_t(102));
    doc::Input_t in(stream, other, L"");
    EXPECT_THROW(db.read(in), doc::InvalidVersionException_t);
}

// Waypoint records come first in a save and in key order, so frames[0] is A and frames[1] is B.
// After the edit the file holds A, A, C, D, E and F, while both routes still refer to B.
TEST(DatabaseFile, ReadingRenamesADuplicateWaypointAndRestoresMissingVias)
{
    Database_t db = FreshTrip();
    test::AddRow(db);
    RouteId_t route = test::Named(L"Leg");
    db.rte_insert(route, test::Through(db, {Key(L"A"), Key(L"B")}));
    RouteId_t back = test::Named(L"Back");
    db.rte_insert(back, test::Through(db, {Key(L"F"), Key(L"B")}));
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
    Database_t read = FreshTrip();
    // Created just before the load, so messages from building and saving the first database are
    // not counted.
    const LogTail_t log;
    Load(read, JoinedFrames(edited));
    // A, its renamed copy, the re-created B and C to F.
    ASSERT_EQ(7u, read.wpt_size());
    EXPECT_NE(read.wpt_end(), read.wpt_find(Key(L"A1")));
    const auto f = read.wpt_find(Key(L"F"));
    const auto b = read.wpt_find(Key(L"B"));
    // These two stop the test on failure, because the iterators are dereferenced below.
    ASSERT_NE(read.wpt_end(), f);
    ASSERT_NE(read.wpt_end(), b);
    // Back, read first, re-creates B at the first point of its path from F.
    EXPECT_EQ(f->second.Position(), b->second.Position());
    EXPECT_EQ(18, b->second.Symbol());
    EXPECT_EQ(0, b->second.DisplayMode());
    EXPECT_EQ(2u, read.rte_size());
    // Two routes with two waypoints each give four entries, which shows that both routes were
    // linked to the one re-created B.
    EXPECT_EQ(4u, read.WptToRouteIndex().size());
    // Both routes use B: it is re-created, and logged, once.
    if (win::DebugServer().Enabled())
    {
        EXPECT_EQ(1u, Occurrences(log.Text(),
                                  "Log: missing route via waypoint B, attempting recovery...\n"));
    }
}

TEST(DatabaseFile, TakenKeysAndDanglingReferencesAreBadFiles)
{
    Database_t db = FreshTrip();
    AddEveryKind(db);
    const Frames_t frames = Split(Saved(db));
    // Each edit doubles or drops the first record of its type: taken keys of ground
    // overlays, visits, boats, maps and route 0, route 0 without its route, a KML overlay
    // listing an absent ground overlay.
    const struct
    {
        char type;
        bool doubled;
    } cases[] = {{'0', true}, {'R', false}, {'L', true}, {'k', true},
                 {'C', true}, {'B', true},  {'k', false}};
    // Doubling C, for example, gives three visit records of which the first two share a key.
    // Dropping R leaves route 0 naming a route that is never read.
    for (const auto& c : cases)
    {
        Frames_t edited;
        bool done = false;
        for (const auto& frame : frames)
        {
            // True for the first record of the type only. A hit is pushed twice when doubling and
            // not at all when dropping; other records are pushed once.
            const bool hit = !done && frame.first == c.type;
            done = done || hit;
            if (!hit || c.doubled)
                edited.push_back(frame);
            if (hit && c.doubled)
                edited.push_back(frame);
        }
        Database_t back = FreshTrip();
        EXPECT_THROW(Load(back, JoinedFrames(edited)), BadStream_t) << c.type;
    }
    // The unedited frames must load after the same split and join, which shows that the refusals
    // above come from the edits and not from the repacking.
    Database_t back = FreshTrip();
    Load(back, JoinedFrames(frames));
    EXPECT_EQ(1u, back.rt0().size());
    EXPECT_EQ(2u, back.govl_size());
}

// One record of the key and the value through a body sharing the document's context.
template <class Key, class Value>
void WriteRecord(doc::Output_t& out, char type, const Key& key, const Value& value)
{
    bin::record_t record(type);
    doc::Output_t body(record, out.Info(), out.Folder());
    key.Write(body);
    value.Write(body);
    out.Stream() << record;
}

// A waypoint record of the data version.
Bytes_t WaypointRecord(const WaypointId_t& key, const Waypoint_t& wpt, std::uint16_t version)
{
    Bytes_t body = test::Written(key, version);
    const Bytes_t tail = test::Written(wpt, version);
    body.insert(body.end(), tail.begin(), tail.end());
    return JoinedFrames({{'W', body}});
}

// Below version 160 a photo type becomes a user waypoint and display modes 3 and 4 become 0 and 1;
// from 160 on both are kept. Whether geocache data is present also corrects the type: a user
// waypoint of 159 with such data becomes a geocache, and a geocache of 182 without it becomes a
// user waypoint.
TEST(DatabaseFile, OldWaypointTypesAndDisplayModesAreRepaired)
{
    Waypoint_t plain(test::At(1, 2));
    plain.DisplayMode(3);
    Waypoint_t labelled(test::At(1, 2));
    labelled.DisplayMode(4);
    Waypoint_t cache(test::At(1, 2));
    // Default geocache data is enough to count: its presence, not its content, turns the type into
    // a geocache.
    cache.GeocacheData(GeocacheData_t());
    const struct
    {
        WaypointType_t::Type_t type;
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
    for (const auto& c : cases)
    {
        Database_t db = FreshTrip();
        Load(db, Concat({WaypointRecord(Key(L"P", c.type), c.wpt, c.version), gcEnd}), c.version);
        ASSERT_EQ(1u, db.wpt_size());
        // The type is part of the key, so the repair has to change the key under which the
        // waypoint is stored, not just its value.
        EXPECT_EQ(c.expectedType, db.wpt_begin()->first.Type().Value()) << c.version;
        EXPECT_EQ(c.expectedMode, db.wpt_begin()->second.DisplayMode()) << c.version;
    }
}

TEST(DatabaseFile, OldWaypointsGetTheirThumbnailsRebuilt)
{
    const tst::ScratchFolder_t scratch;
    // The trailing slash is needed because file names are appended to the folder directly, as with
    // db.odb below.
    const std::wstring folder = win::WidePath(scratch.Path()) + L"/";
    const std::filesystem::path photo = scratch.Path("photo.png");
    test::SaveImage(photo, 400, 200);
    Waypoint_t wpt(test::At(1, 2));
    wpt.Thumbnail(Thumbnail_t(win::WidePath(photo)));
    // With the photo gone, saving and rebuilding have to work from the image the thumbnail already
    // holds.
    std::filesystem::remove(photo);
    for (const std::uint16_t version : {159, 160})
    {
        bin::stringstream stream;
        {
            doc::Output_t out(stream, test::Header(version), folder);
            WriteRecord(out, 'W', Key(L"P"), wpt);
        }
        const std::wstring oldFile =
            ThumbnailFolder(folder) + glo::FromUtf8(wpt.Thumbnail().FileKey());
        ASSERT_TRUE(std::filesystem::exists(win::FsPath(oldFile))) << version;
        Database_t db = FreshTrip();
        Load(db, Concat({stream.Buffer(), gcEnd}), version, folder);
        ASSERT_EQ(1u, db.wpt_size());
        const Thumbnail_t& read = db.wpt_begin()->second.Thumbnail();
        ASSERT_TRUE(read.HasImage()) << version;
        // Version 159 must give a new file key, the sign of a rebuilt thumbnail, while 160 keeps
        // the stored one.
        EXPECT_EQ(version == 159, read.FileKey() != wpt.Thumbnail().FileKey()) << version;
        EXPECT_EQ(128, read.Image()->Width()) << version;
        // A read never deletes: the rebuilt one's file comes, and the old one goes, with the
        // next save.
        EXPECT_TRUE(std::filesystem::exists(win::FsPath(oldFile))) << version;
        db.Save(folder + L"db.odb", thr::CancelRequestedFunctor_t(nullptr));
        // For 159 the key has changed, so the save removes the old file. For 160 old and new are
        // the same file, which must survive.
        EXPECT_EQ(version != 159, std::filesystem::exists(win::FsPath(oldFile))) << version;
        EXPECT_TRUE(std::filesystem::exists(
            win::FsPath(ThumbnailFolder(folder) + glo::FromUtf8(read.FileKey()))))
            << version;
    }
}

TEST(DatabaseFile, OldKmlOverlaysTakeTheFirstKnownDrawOrderOfTheirGroundOverlays)
{
    constexpr std::uint16_t version = 146;
    Frames_t frames;
    KmlOverlayData_t data;
    KmlOverlayData_t::GroundOverlayIds_t ids;
    // Here -1 marks an overlay without a draw order. The search passes over a, takes 5 from b and
    // never gets to the 7 of c.
    const std::pair<const char*, int> drawOrders[] = {{"a", -1}, {"b", 5}, {"c", 7}};
    for (const auto& [id, order] : drawOrders)
    {
        const KmlGroundOverlay_t overlay = test::BoxedGroundOverlay(
            order >= 0 ? glo::Optional_t<std::int32_t>(order) : glo::Optional_t<std::int32_t>());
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
    // The KML overlay goes in after the ground overlays it lists, the same order a save uses.
    frames.emplace_back('K', body);
    Database_t db = FreshTrip();
    Load(db, Concat({JoinedFrames(frames), gcEnd}), version);
    ASSERT_EQ(1u, db.kovl_size());
    EXPECT_EQ(5, db.kovl_begin()->second.DrawOrder());
    EXPECT_EQ(3u, db.GroundOverlayIndex().size());
}

TEST(DatabaseFile, ADatabaseRoundTripsByteForByteWithItsSideFolders)
{
    const tst::ScratchFolder_t scratch;
    const std::wstring folder = scratch.W();
    Database_t db = FreshTrip();
    AddEveryKind(db);
    const Bytes_t first = Saved(db, folder);
    // Six waypoints, route, track, JNX overlay, two ground overlays before the KML overlay that
    // lists them, two visits, boat, route 0 after its route, map, volume and end. A new kind added
    // to AddEveryKind changes this string.
    EXPECT_EQ("WWWWWWRTJkkKCCB0LVX", FrameTypes(first));
    EXPECT_TRUE(std::filesystem::is_directory(win::FsPath(ThumbnailFolder(folder))));
    EXPECT_TRUE(std::filesystem::is_directory(win::FsPath(SegmentsFolder(folder))));
    Database_t back = FreshTrip();
    Load(back, first, gcVersion, folder);
    // Comparing a second save with the first covers whatever is written, without a check for each
    // field.
    EXPECT_EQ(first, Saved(back, folder));
    EXPECT_EQ(db.vol(), back.vol());
    EXPECT_EQ(2u, back.GroundOverlayIndex().size());
    EXPECT_EQ(1u, back.rt0().size());
    // In memory the same.
    const Bytes_t memory = Saved(db);
    Database_t inMemory = FreshTrip();
    Load(inMemory, memory);
    EXPECT_EQ(memory, Saved(inMemory));
    std::filesystem::remove_all(scratch.Path());
}

TEST(DatabaseFile, TheWrittenRecordsStayByteForByte)
{
    // Size and hash together stand in for the full expected bytes; the size gives a first hint of
    // whether something was added or merely changed.
    const auto fingerprint = [](const Bytes_t& bytes)
    { return std::make_pair(bytes.size(), tst::Fnv1a(bytes)); };
    Database_t db = FreshTrip();
    AddEveryKind(db);
    // Text outside ASCII, written as escapes so that the encoding of the source file cannot alter
    // the expected bytes.
    Waypoint_t described(test::At(-7, 11), L"Caf\u00e9 \u65e5", glo::Optional_t<double>(12.5), 1,
                         5);
    described.CreationTime(glo::Time_t(123456L));
    db.wpt_insert(Key(L"Caf\u00e9"), described);
    Track_t timed;
    for (int i = 0; i < 5; ++i)
    {
        Trackpoint_t point(test::At(i * 3, -i * 5));
        point.mTime = glo::Time_t(1000L + i);
        // Even points get an altitude and odd ones none, so both forms are written: point 2 has
        // 200.5, point 3 has just its position and the time 1003.
        if (i % 2 == 0)
            point.mAltitude = 100.25 * i;
        timed.push_back(point);
    }
    db.trk_insert(test::TrackKey(L"Timed"), timed);
    // Both numbers depend on AddEveryKind and the additions above as well as on the writer, so
    // changing that test data changes them too. If the data is unchanged, a mismatch means that
    // files are now written differently.
    EXPECT_EQ(fingerprint(Saved(db)),
              std::make_pair(std::size_t{1677}, std::uint64_t{12389001963133834964ULL}));
}
} // namespace odb
