#include "DOC/doc_Input.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/workspace/odb_Thumbnail.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace odb
{
namespace
{
namespace fs = std::filesystem;

class CancelFromPoll_t : public thr::CancelRequestedFunctor_t
{
public:
    explicit CancelFromPoll_t(int polls) : thr::CancelRequestedFunctor_t(nullptr), mFrom(polls) {}
    bool operator()() const override { return ++mPolls >= mFrom; }

private:
    int mFrom;
    mutable int mPolls = 0;
};

Trackpoint_t Climbing(int i)
{
    Trackpoint_t point(test::At(i, i));
    point.Alt(100.0 * i);
    return point;
}

// A track whose points carry altitudes, which a track rebuilt from its line would not have.
Track_t ClimbOf(int count)
{
    Track_t track;
    for (int i = 0; i < count; ++i)
        track.push_back(Climbing(i));
    return track;
}

// A database file in a scratch folder holding a row of waypoints, one with a thumbnail, and
// a track with its points in a segment file.
class DatabaseSaveTest : public ::testing::Test
{
protected:
    DatabaseSaveTest() : mPath(mScratch.Path("db.odb")), mDb(Name_t(L"Trip"), 32)
    {
        test::AddRow(mDb);
        const fs::path photo = mScratch.Path("photo.png");
        test::SaveImage(photo, 200, 100);
        Waypoint_t wpt(mDb.wpt_begin()->second);
        wpt.Thumbnail(Thumbnail_t(win::WidePath(photo)));
        mDb.wpt_update(mDb.wpt_begin()->first, wpt, false);
        mDb.trk_insert(mTrack, ClimbOf(5));
        Save(mDb);
        mSaved = test::FileBytes(mPath);
    }

    void Save(const Database_t& db, const thr::CancelRequested_t& cancel = Never()) const
    {
        db.Save(win::WidePath(mPath), cancel);
    }

    static const thr::CancelRequested_t& Never()
    {
        static const thr::CancelRequestedFunctor_t never(nullptr);
        return never;
    }

    Database_t Loaded() const
    {
        Database_t db(Name_t(L"Trip"), 32);
        doc::Input_t in(win::WidePath(mPath));
        db.read(in);
        return db;
    }

    fs::path Side(const char* folder) const { return mScratch.Path("") / folder; }

    // Moves the side folder away and puts a plain file in its place, so writes into it fail.
    void Block(const char* folder) const
    {
        fs::rename(Side(folder), mScratch.Path("moved"));
        std::ofstream(Side(folder)) << "in the way";
    }

    void Unblock(const char* folder) const
    {
        fs::remove(Side(folder));
        fs::rename(mScratch.Path("moved"), Side(folder));
    }

    // Edited as the program edits: a copy of the stored track, which names its segment file.
    void ChangeTrack(Database_t& db) const
    {
        Track_t track(db.trk_find(mTrack)->second);
        track.push_back(Climbing(5));
        db.trk_update(mTrack, track);
    }

    tst::ScratchFolder_t mScratch;
    fs::path mPath;
    Database_t mDb;
    const TrackId_t mTrack = test::TrackKey(L"Walk");
    std::string mSaved;
};

TEST_F(DatabaseSaveTest, AFailedOrCancelledSaveLeavesTheOldFileAndItsSideFiles)
{
    const std::wstring oldSegments = mDb.trk_find(mTrack)->second.SegmentFilePath();
    ChangeTrack(mDb);
    Block("TrackSegments");
    EXPECT_THROW(Save(mDb), glo::Exception_t);
    Unblock("TrackSegments");
    EXPECT_EQ(mSaved, test::FileBytes(mPath));
    // Nine records: before the first, before the track, and after the last.
    for (int polls : {1, 7, 10})
    {
        EXPECT_THROW(Save(mDb, CancelFromPoll_t(polls)), glo::Terminate_t) << polls;
        EXPECT_EQ(mSaved, test::FileBytes(mPath)) << polls;
    }
    // The old file still reads back whole: its segment file was never rewritten.
    EXPECT_TRUE(fs::exists(win::FsPath(oldSegments)));
    const Database_t old = Loaded();
    EXPECT_TRUE(old.trk_find(mTrack)->second.equal(ClimbOf(5)));
    EXPECT_EQ(mSaved, test::FileBytes(mPath));
}

TEST_F(DatabaseSaveTest, AChangedTrackGoesUnderANewNameAndTheOldFileGoesAfterTheSave)
{
    const std::wstring oldSegments = mDb.trk_find(mTrack)->second.SegmentFilePath();
    ChangeTrack(mDb);
    Save(mDb);
    const std::wstring newSegments = mDb.trk_find(mTrack)->second.SegmentFilePath();
    EXPECT_NE(oldSegments, newSegments);
    EXPECT_FALSE(fs::exists(win::FsPath(oldSegments)));
    EXPECT_TRUE(fs::exists(win::FsPath(newSegments)));
    const Database_t back = Loaded();
    EXPECT_TRUE(back.trk_find(mTrack)->second.equal(ClimbOf(6)));
}

TEST_F(DatabaseSaveTest, AThumbnailThatCannotBeWrittenFailsTheSave)
{
    Waypoint_t wpt(mDb.wpt_begin()->second);
    wpt.Thumbnail(Thumbnail_t(win::WidePath(mScratch.Path("photo.png"))));
    mDb.wpt_update(mDb.wpt_begin()->first, wpt, false);
    Block("Thumbnails");
    EXPECT_THROW(Save(mDb), glo::Exception_t);
    EXPECT_EQ(mSaved, test::FileBytes(mPath));
}

TEST_F(DatabaseSaveTest, APlantedLinkAtATemporaryNameIsNeverFollowed)
{
    Waypoint_t wpt(mDb.wpt_begin()->second);
    wpt.Thumbnail(Thumbnail_t(win::WidePath(mScratch.Path("photo.png"))));
    mDb.wpt_update(mDb.wpt_begin()->first, wpt, false);
    const std::string key = mDb.wpt_begin()->second.Thumbnail().FileKey();
    const fs::path outside = mScratch.Path("outside.txt");
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, Side("Thumbnails") / (key + ".tmp"));
    fs::create_symlink(outside, mScratch.Path("db.odb.tmp"));
    Save(mDb);
    EXPECT_EQ("keep", test::FileBytes(outside));
    EXPECT_TRUE(fs::is_regular_file(Side("Thumbnails") / key));
    EXPECT_TRUE(Loaded().wpt_begin()->second.Thumbnail().HasImage());
}
} // namespace
} // namespace odb
