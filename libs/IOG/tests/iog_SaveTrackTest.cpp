/*
 * Checks how downloaded tracks get a free name and are stored. A301UniqueId picks a name from a
 * counter and moves the counter on, but stores nothing; SaveTrack3XX uses such a name to insert
 * the track. Its longer form also takes the received text, returns the id and collects tracks that
 * the platform failed to store. The counter belongs to the caller, so the tests reset it to 0 to
 * simulate a new download and leave it alone to continue one.
 */
#include "IOG/iog_SaveTrack.h"

#include "IOA/ioa_Exception.h"
#include "ODB/core/odb_Key.h"
#include "ODB/database/odb_Observer.h"
#include "WIN/win_Error.h"

#include <gtest/gtest.h>

namespace iog
{
namespace
{
const ioa::Protocol_t gcA301{'A', 301};
const ioa::Protocol_t gcA302{'A', 302};

odb::TrackId_t Id(const std::wstring& name)
{
    return odb::TrackId_t(odb::Name_t(name), odb::TrackType_t::UserTrack);
}

// Fails every change of the database as the platform would.
class FailingObserver_t : public odb::StdObserver_t
{
public:
    // Throws as soon as a transaction starts, before the change is made, so the database stays as
    // it was.
    void start_transaction() override { throw win::Error_t(__FILE__, __LINE__); }
};

class SaveTrack_t : public ::testing::Test
{
protected:
    bool Holds(const std::wstring& name) const
    {
        return mDatabase.trk_find(Id(name)) != mDatabase.trk_end();
    }

    odb::Database_t mDatabase{odb::Name_t(L"Device"), 32};
};

TEST_F(SaveTrack_t, UniqueIdNumbersPastTakenNames)
{
    mDatabase.trk_insert(Id(L"Walk"), odb::Track_t());
    mDatabase.trk_insert(Id(L"Walk 001"), odb::Track_t());
    unsigned int counter = 0;
    // Counter 0 tries the bare name, 1 tries "Walk 001"; both are taken, so 2 wins and the counter
    // ends at 3, one past the number used.
    EXPECT_EQ(A301UniqueId(mDatabase, Id(L"Walk"), counter).Name(), L"Walk 002");
    EXPECT_EQ(counter, 3U);
    // Nothing was inserted in between, so the step from 002 to 003 comes from the counter alone.
    EXPECT_EQ(A301UniqueId(mDatabase, Id(L"Walk"), counter).Name(), L"Walk 003");

    struct Case_t
    {
        unsigned int counter;
        const wchar_t* name;
    };
    // Numbers are padded to three digits and simply grow beyond that, as 1234 shows. The type of
    // the id is kept.
    for (const Case_t& c : {Case_t{0, L"Run"}, Case_t{1, L"Run 001"}, Case_t{12, L"Run 012"},
                            Case_t{1234, L"Run 1234"}})
    {
        unsigned int k = c.counter;
        const odb::TrackId_t id = A301UniqueId(
            mDatabase, odb::TrackId_t(odb::Name_t(L"Run"), odb::TrackType_t::SonarTrack), k);
        EXPECT_EQ(id.Name(), c.name);
        EXPECT_EQ(id.Type().Value(), odb::TrackType_t::SonarTrack);
        EXPECT_EQ(k, c.counter + 1);
    }
}

// Downloads of one name after names were freed, renamed away or taken by hand: each track gets
// the first free name from its counter on, whatever the numbering remembered.
TEST_F(SaveTrack_t, UniqueIdTakesTheFirstFreeNameAfterFrees)
{
    // Takes the counter by value, so each call starts from the given number and nothing carries
    // over except what is in the database.
    const auto save = [this](const std::wstring& name, unsigned int counter)
    {
        const odb::TrackId_t id = A301UniqueId(mDatabase, Id(name), counter);
        mDatabase.trk_insert(id, odb::Track_t());
        return id.Name();
    };
    // Stores "Walk" and "Walk 001" to "Walk 009".
    for (int i = 0; i < 10; ++i)
        save(L"Walk", 0);
    ASSERT_TRUE(Holds(L"Walk 009"));
    mDatabase.trk_erase(Id(L"Walk 004"));
    mDatabase.trk_change_key(Id(L"Walk 006"), Id(L"Stroll"));
    mDatabase.trk_insert(Id(L"Walk 010"), odb::Track_t());

    struct Case_t
    {
        const wchar_t* name;
        unsigned int counter;
        const wchar_t* expected;
    };
    // The order matters, since each saved name is taken for the rows after it. The gaps 004 and
    // 006 go first, the latter also to "WALK" because names match without regard to case. 010 is
    // taken, so 011 follows; from 7 the next is 012. Starting at 20 leaves 013 to 019 free, and
    // the next call from 0 gets 013.
    for (const Case_t& c : {Case_t{L"Walk", 0, L"Walk 004"}, Case_t{L"WALK", 0, L"WALK 006"},
                            Case_t{L"Walk", 0, L"Walk 011"}, Case_t{L"Walk", 7, L"Walk 012"},
                            Case_t{L"Walk", 20, L"Walk 020"}, Case_t{L"Walk", 0, L"Walk 013"},
                            Case_t{L"Walk", 3, L"Walk 014"}})
        EXPECT_EQ(save(c.name, c.counter), c.expected) << c.name << " from " << c.counter;

    mDatabase.trk_erase(Id(L"Walk 002"));
    // Starting from 5 skips the freed 002, which the next call from 0 then takes.
    EXPECT_EQ(save(L"Walk", 5), L"Walk 015");
    EXPECT_EQ(save(L"Walk", 0), L"Walk 002");
    EXPECT_EQ(save(L"Walk", 0), L"Walk 016");
}

TEST_F(SaveTrack_t, RepeatedNamesAreNumberedAndBothTracksKept)
{
    unsigned int counter = 0;
    SaveTrack3XX(gcA301, Id(L"Walk"), counter, odb::Track_t(), mDatabase);
    counter = 0;
    SaveTrack3XX(gcA301, Id(L"Walk"), counter, odb::Track_t(), mDatabase);
    EXPECT_TRUE(Holds(L"Walk"));
    EXPECT_TRUE(Holds(L"Walk 001"));

    counter = 0;
    SaveTrack3XX(gcA302, Id(L"Run"), counter, odb::Track_t(), mDatabase);
    counter = 0;
    SaveTrack3XX(gcA302, Id(L"RUN"), counter, odb::Track_t(), mDatabase);
    EXPECT_TRUE(Holds(L"Run"));
    EXPECT_TRUE(Holds(L"RUN 001"));
    // Protocol A300 is not handled, and the exception comes without a track being stored.
    EXPECT_THROW(SaveTrack3XX({'A', 300}, Id(L"Log"), counter, odb::Track_t(), mDatabase),
                 ioa::Exception_t);
    EXPECT_FALSE(Holds(L"Log"));
}

TEST_F(SaveTrack_t, APlatformErrorKeepsTheTrackAsABadTrack)
{
    odb::Track_t track;
    track.Color(4);
    // A name that the call has to replace with the one made from the text.
    odb::TrackId_t id = Id(L"Old");
    unsigned int counter = 0;
    BadTracks_t bad;
    SaveTrack3XX(gcA301, "Walk", id, counter, track, mDatabase, bad);
    EXPECT_EQ(id.Name(), L"Walk");
    EXPECT_TRUE(Holds(L"Walk"));
    EXPECT_TRUE(bad.empty());

    FailingObserver_t failing;
    // From here until Detach each change of the database fails; the last save below needs the
    // observer gone.
    mDatabase.attach(failing);
    SaveTrack3XX(gcA301, "Walk", id, counter, track, mDatabase, bad);
    mDatabase.broadcaster().Detach(&failing);
    ASSERT_EQ(bad.size(), 1U);
    EXPECT_EQ(bad.front().Text(), "Walk");
    // The bad track keeps the plain name and not the numbered "Walk 001" that was being tried. Its
    // text and colour are kept too, so it can be stored later.
    EXPECT_EQ(bad.front().Id().Name(), L"Walk");
    EXPECT_EQ(bad.front().Track().Color(), 4);
    EXPECT_FALSE(Holds(L"Walk 001"));

    SaveTrack3XX(gcA302, "Walk", id, counter, track, mDatabase, bad);
    // The failed attempt had already moved the counter from 1 to 2, so the next track becomes
    // "Walk 002" although "Walk 001" is still free.
    EXPECT_TRUE(Holds(L"Walk 002"));
    EXPECT_EQ(bad.size(), 1U);
}
} // namespace
} // namespace iog
