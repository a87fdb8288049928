#include "SNR/snr_SonarTracks.h"

#include "ODB/odb_Database.h"
#include "ODB/tests/odb_TestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace snr
{
namespace
{
odb::TrackId_t Key(const std::wstring& name, odb::TrackType_t::Type_t type)
{
    return odb::TrackId_t(odb::Name_t(name), type);
}

std::vector<std::wstring> TrackNames(const odb::Database_t& database)
{
    std::vector<std::wstring> names;
    for (auto track = database.trk_begin(); track != database.trk_end(); ++track)
        names.push_back(track->first.Name() + (track->first.IsSonar() ? L" (sonar)" : L""));
    return names;
}

TEST(SonarTracks, RemovingSonarTracksKeepsUserTracks)
{
    odb::test::UndoHost_t host;
    odb::Track_t withFile;
    withFile.SonarFileName(L"/cards/a.RSD");
    host.db.trk_insert(Key(L"a", odb::TrackType_t::SonarTrack), withFile);
    host.db.trk_insert(Key(L"b", odb::TrackType_t::SonarTrack), odb::Track_t());
    host.db.trk_insert(Key(L"c", odb::TrackType_t::UserTrack), withFile);
    host.db.transaction_complete();

    RemoveSonarTracks(host.db);
    host.db.transaction_complete();
    EXPECT_EQ(TrackNames(host.db), std::vector<std::wstring>{L"c"});
    RemoveSonarTracks(host.db);
    EXPECT_EQ(TrackNames(host.db), std::vector<std::wstring>{L"c"});
    host.Undo();
    EXPECT_EQ(TrackNames(host.db), (std::vector<std::wstring>{L"a (sonar)", L"b (sonar)", L"c"}));
}
} // namespace
} // namespace snr
