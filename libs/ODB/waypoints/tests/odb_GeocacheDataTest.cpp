/*
 * Tests geocache listings through the ways they are stored: a memory document, which carries the
 * logs inline, a document with a folder, which puts the logs in a side file under GeocacheLogs,
 * and a stack. FullData() builds a listing with its fields filled in, and SameListing() compares
 * two of them without the side-file name and path, which differ from store to store. The
 * GeocacheFiles tests write a record, read it back, and then check both the listing and the files
 * left in the folder.
 */
#include "ODB/geocaches/odb_GeocacheData.h"

#include "BIN/bin_stringstream.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace odb
{
namespace
{
using test::Bytes_t;
using Data_t = GeocacheData_t;

// Logs made here differ in their id alone, so the tests can tell them apart by logId.
Data_t::Log_t Log(const std::wstring& id)
{
    Data_t::Log_t log(L"2024-05-01T10:00:00Z", L"Found it", {Data_t::Person_t(L"7", L"Ann")},
                      {Data_t::Text_t{L"TFTC", L"false"}},
                      {geo::Position_t(geo::Semicircle_t(100), geo::Semicircle_t(-200))}, id);
    return log;
}

Data_t FullData()
{
    Data_t data;
    data.Name(L"Old Mill");
    data.PlacedBy(L"Bob");
    data.AddOwner(Data_t::Person_t(L"1", L"Bob"));
    data.CacheType(L"Traditional Cache");
    data.Container(L"micro");
    // 2.25 and -1.25 lie exactly between two halves, which lets the test of the older format see
    // which way they are rounded.
    data.Difficulty(2.25f);
    data.Terrain(-1.25f);
    data.Awesomeness(4.0f);
    data.SizeRating(1.5f);
    data.Country(L"Österreich");
    data.State(L"Tirol");
    data.AddShortDescription(Data_t::Description_t{L"short", false});
    data.AddLongDescription(Data_t::Description_t{L"<b>long</b>", true});
    data.EncodedHints(L"Haqre n ebpx");
    data.AddLog(Log(L"L1"));
    data.AddLog(Log(L"L2"));
    data.AddTravelBug(Data_t::TravelBug_t{L"Bug", L"9", L"TB9"});
    data.AddTag(L"quiet");
    data.CacheId(L"GC123");
    data.Available(L"True");
    data.Archived(L"False");
    data.OpenCache(true);
    return data;
}

// Every field but the side-file name and path.
bool SameListing(const Data_t& a, const Data_t& b)
{
    // Logs() loads the side file of a listing read from a folder, so a check that needs the
    // unloaded state must come before this comparison.
    return a.Name() == b.Name() && a.PlacedBy() == b.PlacedBy() && a.Owners() == b.Owners() &&
           a.CacheType() == b.CacheType() && a.Container() == b.Container() &&
           a.Difficulty() == b.Difficulty() && a.Terrain() == b.Terrain() &&
           a.Awesomeness() == b.Awesomeness() && a.SizeRating() == b.SizeRating() &&
           a.Country() == b.Country() && a.State() == b.State() &&
           a.ShortDescriptions() == b.ShortDescriptions() &&
           a.LongDescriptions() == b.LongDescriptions() && a.EncodedHints() == b.EncodedHints() &&
           a.Logs() == b.Logs() && a.TravelBugs() == b.TravelBugs() && a.Tags() == b.Tags() &&
           a.CacheId() == b.CacheId() && a.Available() == b.Available() &&
           a.Archived() == b.Archived() && a.IsOpenCache() == b.IsOpenCache();
}

// A log with empty texts and lists, as stored.
test::LeBytes_t& EmptyLog(test::LeBytes_t& bytes, const std::string& id)
{
    // Two empty texts, three list counts of zero, then the id. The same object is returned so that
    // calls can be nested: the inner log is written first.
    return bytes.CText("").CText("").U32(0).U32(0).U32(0).CText(id);
}
} // namespace

TEST(GeocacheData, DefaultsAndNames)
{
    const Data_t data;
    EXPECT_TRUE(SameListing(data, Data_t()));
    EXPECT_EQ(0.0f, data.Difficulty());
    EXPECT_FALSE(data.IsOpenCache());
    EXPECT_TRUE(data.LogsFileName().empty());
    EXPECT_EQ(L"/db/GeocacheLogs/", LogsFolder(L"/db/"));
    Data_t named;
    // Even an empty travel bug is content to be kept, so adding it gives the listing a GUID as its
    // side-file name.
    named.AddTravelBug(Data_t::TravelBug_t{});
    EXPECT_TRUE(IsGuid(named.LogsFileName()));
}

TEST(GeocacheData, MemoryRoundTripKeepsEverythingInline)
{
    const Data_t data = FullData();
    Data_t read;
    ASSERT_TRUE(test::RoundTrip(data, read, gcCurrentDataVersion));
    EXPECT_TRUE(SameListing(data, read));
    EXPECT_TRUE(read.LogsPath().empty());

    // The target starts as a default listing, so a name that is still empty shows that a record
    // cut short left it alone.
    test::ExpectCutBodiesFail<Data_t>(data, Data_t(), gcCurrentDataVersion,
                                      [](const Data_t& d) { return d.Name().empty(); });
}

TEST(GeocacheData, RatingsBefore146AreTextsRoundedToHalves)
{
    struct Case_t
    {
        float value;
        const wchar_t* text;
    };
    // The nearest half wins and a tie goes away from zero: 2.25 doubled is 4.5, rounds to 5 and
    // gives 2.5; -1.25 gives -1.5; 1.7 doubled is 3.4, rounds to 3 and gives 1.5. Whole numbers
    // have no decimals.
    for (const Case_t c : {Case_t{2.25f, L"2.5"}, Case_t{-1.25f, L"-1.5"}, Case_t{1.7f, L"1.5"},
                           Case_t{2.0f, L"2"}, Case_t{0.0f, L"0"}, Case_t{1.75f, L"2"}})
        EXPECT_EQ(c.text, RatingText(c.value)) << c.value;

    Data_t read;
    // Data version 145 does not carry awesomeness, size rating or tags, so these come back as
    // defaults although FullData() sets them.
    ASSERT_TRUE(test::RoundTrip(FullData(), read, 145));
    EXPECT_EQ(2.5f, read.Difficulty());
    EXPECT_EQ(-1.5f, read.Terrain());
    EXPECT_EQ(0.0f, read.Awesomeness());
    EXPECT_EQ(0.0f, read.SizeRating());
    EXPECT_TRUE(read.Tags().empty());
    EXPECT_EQ(FullData().Logs(), read.Logs());

    // A rating text that does not parse fails the stream and keeps the target.
    test::LeBytes_t bad;
    // Empty texts and an owner count of zero lead up to the two ratings, where "easy" is not a
    // number.
    bad.CText("").CText("").U32(0).CText("").CText("").CText("easy").CText("1");
    // Filled beforehand, so that a lost name would show after the failed read.
    read = FullData();
    EXPECT_FALSE(test::ReadWhole(read, bad.Vector(), 145));
    EXPECT_EQ(L"Old Mill", read.Name());
}

TEST(GeocacheData, LogListsBefore146AreJoinedAndCountsChecked)
{
    test::LeBytes_t bytes;
    // Two lists of two logs each, then one list with one travel bug. Joined in order they give a,
    // b, c, d, so index 3 is d.
    bytes.U32(2).U32(2);
    EmptyLog(EmptyLog(bytes, "a"), "b").U32(2);
    EmptyLog(EmptyLog(bytes, "c"), "d").U32(1).U32(1).CText("bug").CText("1").CText("TB1");
    bin::stringstream stream(bytes.Vector());
    doc::Input_t in(stream, test::Header(145), L"");
    Data_t::Logs_t logs;
    Data_t::TravelBugs_t bugs;
    Data_t::ReadLogs(in, logs, bugs);
    EXPECT_FALSE(stream.fail());
    ASSERT_EQ(4u, logs.size());
    EXPECT_EQ(L"d", logs[3].logId);
    ASSERT_EQ(1u, bugs.size());
    EXPECT_EQ(L"TB1", bugs[0].ref);

    // A count beyond the bytes left fails before anything is allocated for it.
    test::LeBytes_t huge;
    huge.U32(0xFFFFFFFFu);
    bin::stringstream hugeStream(huge.Vector());
    doc::Input_t hugeIn(hugeStream, test::Header(182), L"");
    // The lists still hold the four logs of the first read, which a failed read must not touch.
    Data_t::ReadLogs(hugeIn, logs, bugs);
    EXPECT_TRUE(hugeStream.fail());
    EXPECT_EQ(4u, logs.size());
}

TEST(GeocacheData, StackRoundTrip)
{
    const Data_t data = FullData();
    thr::Stack_t stack;
    data.Push(stack);
    Data_t popped;
    // Pop() must take off exactly what Push() put on, hence the check for an empty stack. Unlike a
    // memory document, the stack also keeps the side-file name.
    popped.Pop(stack);
    EXPECT_TRUE(SameListing(data, popped));
    EXPECT_EQ(data.LogsFileName(), popped.LogsFileName());
    EXPECT_TRUE(stack.Empty());
}

// Writes and reads records with the current database header and a folder, which is what sends the
// logs to a side file. The overloads without a folder use mFolder; the others let a test save
// somewhere else.
class GeocacheFiles : public ::testing::Test
{
protected:
    template <class T> Bytes_t WriteToFile(const T& value, const std::wstring& folder) const
    {
        bin::stringstream stream;
        doc::Output_t out(stream, DatabaseInfo(), folder);
        value.Write(out);
        EXPECT_TRUE(stream.good());
        return stream.Buffer();
    }

    template <class T> Bytes_t WriteToFile(const T& value) const
    {
        return WriteToFile(value, mFolder.W());
    }

    // True only when the record was read to its last byte, so a reader that stops early fails as
    // well.
    template <class T>
    bool ReadFromFile(const Bytes_t& bytes, T& value, const std::wstring& folder) const
    {
        bin::stringstream stream(bytes);
        doc::Input_t in(stream, DatabaseInfo(), folder);
        value.Read(in);
        return !stream.fail() && stream.RemainingSize() == 0;
    }

    template <class T> bool ReadFromFile(const Bytes_t& bytes, T& value) const
    {
        return ReadFromFile(bytes, value, mFolder.W());
    }

    std::size_t SideFiles(const std::string& folder = "GeocacheLogs") const
    {
        // The folder may not exist before a first side file is written, and iterating over a
        // missing folder would throw.
        if (!std::filesystem::exists(mFolder.Path(folder)))
            return 0;
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(mFolder.Path(folder)))
            ++count;
        return count;
    }

    tst::ScratchFolder_t mFolder;
};

TEST_F(GeocacheFiles, LogsLiveInASideFileWrittenOnceAndLoadedLazily)
{
    const Data_t data = FullData();
    const Bytes_t bytes = WriteToFile(data);
    ASSERT_EQ(1u, SideFiles());
    const std::filesystem::path file = mFolder.Path("GeocacheLogs/" + data.LogsFileName());
    ASSERT_TRUE(std::filesystem::exists(file));
    // Set back by an hour, so that a second write of the file would show in its time even when
    // both writes fall within the same clock tick.
    const auto written = std::filesystem::last_write_time(file) - std::chrono::hours(1);
    std::filesystem::last_write_time(file, written);
    WriteToFile(data);
    EXPECT_EQ(written, std::filesystem::last_write_time(file));

    Data_t read;
    ASSERT_TRUE(ReadFromFile(bytes, read));
    // Checked before SameListing(), whose call of Logs() loads the file.
    EXPECT_EQ(win::WidePath(file), read.LogsPath());
    EXPECT_TRUE(SameListing(data, read));

    // Duplicate after loading: the logs are not doubled, and a second file holds them.
    Data_t copy(read);
    copy.Duplicate();
    EXPECT_EQ(2u, copy.Logs().size());
    const Bytes_t copyBytes = WriteToFile(copy);
    EXPECT_EQ(2u, SideFiles());
    Data_t copyRead;
    ASSERT_TRUE(ReadFromFile(copyBytes, copyRead));
    EXPECT_EQ(data.Logs(), copyRead.Logs());
    EXPECT_EQ(data.TravelBugs(), copyRead.TravelBugs());

    // A side file gone: no logs, and the path is forgotten.
    Data_t again;
    ASSERT_TRUE(ReadFromFile(bytes, again));
    // Removed after the record was read but before the first call of Logs(): the read itself must
    // not have loaded the logs.
    std::filesystem::remove(file);
    EXPECT_TRUE(again.Logs().empty());
    EXPECT_TRUE(again.LogsPath().empty());
}

TEST_F(GeocacheFiles, LogsAddedAfterTheFileWasWrittenSurvive)
{
    Data_t data = FullData();
    const Bytes_t first = WriteToFile(data);
    Data_t read;
    ASSERT_TRUE(ReadFromFile(first, read));
    const std::string oldName = read.LogsFileName();
    // An existing side file is not written again, so under the old name L3 would never reach the
    // disk. The listing must bring in L1 and L2 and move on to a new name.
    read.AddLog(Log(L"L3"));
    EXPECT_NE(oldName, read.LogsFileName());
    const Bytes_t second = WriteToFile(read);
    Data_t reread;
    ASSERT_TRUE(ReadFromFile(second, reread));
    ASSERT_EQ(3u, reread.Logs().size());
    EXPECT_EQ(L"L3", reread.Logs()[2].logId);
    EXPECT_EQ(1u, reread.TravelBugs().size());
    // The first file still holds what the first record names.
    Data_t original;
    ASSERT_TRUE(ReadFromFile(first, original));
    EXPECT_EQ(2u, original.Logs().size());
}

TEST_F(GeocacheFiles, LogsWithoutANameGetOneWhenWritten)
{
    // Read from a memory document, the logs have no side-file name.
    Data_t fromMemory;
    ASSERT_TRUE(test::RoundTrip(FullData(), fromMemory, gcCurrentDataVersion));
    ASSERT_TRUE(fromMemory.LogsFileName().empty());
    const Bytes_t bytes = WriteToFile(fromMemory);
    Data_t read;
    ASSERT_TRUE(ReadFromFile(bytes, read));
    EXPECT_EQ(2u, read.Logs().size());

    // Nothing to keep: no name and no file.
    Data_t bare;
    bare.Name(L"bare");
    const Bytes_t bareBytes = WriteToFile(bare);
    // The one file is that of the listing written above.
    EXPECT_EQ(1u, SideFiles());
    // The target still holds two logs and a name from the read before, and the bare record must
    // clear both.
    ASSERT_TRUE(ReadFromFile(bareBytes, read));
    EXPECT_TRUE(read.LogsFileName().empty());
    EXPECT_TRUE(read.Logs().empty());
}

TEST_F(GeocacheFiles, SavingElsewhereTakesTheUnloadedLogsAlong)
{
    // The listing written here is a temporary: it is gone after this statement, while its side
    // file stays on disk.
    const Bytes_t bytes = WriteToFile(FullData());
    Data_t read;
    ASSERT_TRUE(ReadFromFile(bytes, read));
    const tst::ScratchFolder_t other;
    // Nothing has called Logs() on this listing yet, so the write has to fetch the logs from the
    // first folder. Afterwards its path points into the second.
    const Bytes_t otherBytes = WriteToFile(read, other.W());
    EXPECT_EQ(other.W("GeocacheLogs/" + read.LogsFileName()), read.LogsPath());
    // With the first folder's side files gone, the logs read below can only come from the second
    // folder.
    std::filesystem::remove_all(mFolder.Path("GeocacheLogs"));
    Data_t moved;
    ASSERT_TRUE(ReadFromFile(otherBytes, moved, other.W()));
    EXPECT_EQ(FullData().Logs(), moved.Logs());
}

TEST_F(GeocacheFiles, NamesThatAreNoGuidNameNoFile)
{
    // This file lies beside GeocacheLogs, just where "../victim" would lead from inside that
    // folder.
    mFolder.Write("victim", "keep");
    const Data_t data = FullData();
    Bytes_t bytes = WriteToFile(data);
    const std::string name = data.LogsFileName();
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(bytes.end(), at);
    const std::string evil = "../victim";
    // Puts the record together again from the bytes before the name, the replacement text, and the
    // bytes after the name. The rest of the record is unchanged and must still read to the end.
    Bytes_t changed(bytes.begin(), at);
    changed.insert(changed.end(), evil.begin(), evil.end());
    changed.insert(changed.end(), at + static_cast<std::ptrdiff_t>(name.size()), bytes.end());
    Data_t read;
    ASSERT_TRUE(ReadFromFile(changed, read));
    EXPECT_TRUE(read.LogsPath().empty());
    EXPECT_TRUE(read.LogsFileName().empty());
    // Cleanup() has no name or path to act on now, so the file outside the folder must keep its
    // content.
    read.Cleanup();
    EXPECT_EQ("keep", mFolder.Read("victim"));
}

TEST_F(GeocacheFiles, WaypointsCarryGeocacheData)
{
    Waypoint_t point;
    point.GeocacheData(FullData());
    Waypoint_t inMemory;
    // The waypoint passes the document on to its geocache data, so in memory the logs travel
    // inside the waypoint record.
    ASSERT_TRUE(test::RoundTrip(point, inMemory, gcCurrentDataVersion));
    ASSERT_NE(nullptr, inMemory.GeocacheData());
    EXPECT_TRUE(SameListing(*point.GeocacheData(), *inMemory.GeocacheData()));

    const Bytes_t bytes = WriteToFile(point);
    Waypoint_t read;
    ASSERT_TRUE(ReadFromFile(bytes, read));
    ASSERT_NE(nullptr, read.GeocacheData());
    EXPECT_TRUE(SameListing(*point.GeocacheData(), *read.GeocacheData()));

    Waypoint_t copy(read);
    // Duplicating the waypoint also gives its geocache data a side file of its own. Without that,
    // both waypoints would name one file and the cleanup of the first would take the logs of the
    // second.
    copy.Duplicate();
    WriteToFile(copy);
    EXPECT_EQ(2u, SideFiles());
    // Deletes the file that this waypoint names; the one left belongs to the copy.
    read.CleanupFilesOnDisk();
    EXPECT_EQ(1u, SideFiles());
    // Replacing the data deletes the old side file.
    copy.GeocacheData(Data_t());
    EXPECT_EQ(0u, SideFiles());
}
} // namespace odb
