#pragma once
// Tracks built in code for the track tests, and their round trip through a database folder
// with a segment file.

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/tracks/odb_Track.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace odb::test
{
inline Trackpoint_t PointAt(std::int32_t lat, std::int32_t lon)
{
    return Trackpoint_t(geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon)));
}

inline std::vector<Trackpoint_t> Points(const Track_t& track)
{
    std::vector<Trackpoint_t> points;
    for (Track_t::const_iterator i = track.begin(); !i.IsEnd(); ++i)
        points.push_back(*i);
    return points;
}

// A database folder in a scratch folder; tracks written there keep their points in a segment
// file below it.
class TrackFolder_t
{
public:
    std::wstring Folder(const char* name = "db") const
    {
        std::filesystem::create_directories(mScratch.Path(name));
        return win::WidePath(mScratch.Path(name) / "");
    }

    std::vector<unsigned char> Write(const Track_t& track, const std::wstring& folder) const
    {
        bin::stringstream stream;
        doc::Output_t out(stream, DatabaseInfo(), folder);
        track.Write(out);
        EXPECT_TRUE(stream.good());
        return stream.Buffer();
    }

    bool Read(const std::vector<unsigned char>& bytes, Track_t& track,
              const std::wstring& folder) const
    {
        bin::stringstream stream(bytes);
        doc::Input_t in(stream, DatabaseInfo(), folder);
        track.Read(in);
        return !stream.fail() && stream.RemainingSize() == 0;
    }

    std::filesystem::path Path(const std::string& relative) const
    {
        return mScratch.Path(relative);
    }

private:
    tst::ScratchFolder_t mScratch;
};
} // namespace odb::test
