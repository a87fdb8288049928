#include "BIN/bin_stringstream.h"
#include "DOC/doc_Optional.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/workspace/odb_Thumbnail.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_Guid.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_SafeReplace.h"

namespace odb
{
namespace
{
constexpr std::uint16_t gcDeviceNameVersion = 156;
constexpr std::uint16_t gcMetaFlagsVersion = 158;
constexpr std::uint16_t gcPressureFlagsVersion = 159;
constexpr std::uint16_t gcFurtherTextVersion = 163;
constexpr std::uint16_t gcDeviceStatsVersion = 164;
constexpr std::uint16_t gcSonarVersion = 165;
constexpr std::uint16_t gcStartingLineVersion = 168;
constexpr std::uint16_t gcAscentVersion = 169;
constexpr std::uint16_t gcValidFlagsVersion = 179;
// The smallest point record of the current layout: four absent values.
constexpr std::uint32_t gcPointBytes = 4;

void WriteText(doc::Output_t& out, const glo::Optional_t<std::wstring>& text)
{
    OptionalString_t(text).Write(out);
}

void ReadTrackText(doc::Input_t& in, glo::Optional_t<std::wstring>& text)
{
    OptionalString_t read;
    read.Read(in);
    text = read.Str();
}

void WriteSpan(doc::Output_t& out, const glo::Optional_t<glo::TimeSpan_t>& span)
{
    glo::Optional_t<double> seconds;
    if (span.IsKnown())
        seconds = span.Value().Seconds();
    out << seconds;
}

void ReadSpan(doc::Input_t& in, glo::Optional_t<glo::TimeSpan_t>& span)
{
    glo::Optional_t<double> seconds;
    in >> seconds;
    span.MakeUnknown();
    if (seconds.IsKnown())
        span = glo::TimeSpan_t(seconds.Value());
}

// The point count, then every point record in track order, continuation copies left out.
void WriteSegments(doc::Output_t& out, const Track_t::Chunks_t& chunks, std::uint32_t count)
{
    out.Stream() << count;
    ForEachPoint(chunks, [&](const Trackpoint_t& point) { point.Write(out); });
}

std::vector<geo::Position_t> LinePositions(const TrackLine_t& line)
{
    std::vector<geo::Position_t> positions;
    line.ForEachPosition([&](const geo::Position_t& position) { positions.push_back(position); });
    return positions;
}
} // namespace

std::wstring SegmentsFolder(const std::wstring& base)
{
    return base + L"TrackSegments/";
}

std::wstring MakeSegmentsPath(const std::wstring& base, const std::string& id)
{
    return SegmentsFolder(base) + glo::FromUtf8(id);
}

std::uint32_t ReadSegments(doc::Input_t& in, const TrackLine_t& line, Track_t::Chunks_t& chunks)
{
    chunks.clear();
    bin::istream& stream = in.Stream();
    std::uint32_t count = 0;
    if (!ReadCount(stream, count, gcPointBytes) || line.empty() || count == 0)
        return 0;
    const std::vector<geo::Position_t> positions = LinePositions(line);
    if (positions.size() < count)
    {
        stream.setstate(bin::ios::gcFail);
        chunks.clear();
        return 0;
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        Trackpoint_t point(positions[i]);
        point.Read(in);
        if (stream.fail())
        {
            chunks.clear();
            return 0;
        }
        AppendPacked(chunks, point);
    }
    return count;
}

std::uint32_t RecreateSegments(const TrackLine_t& line, Track_t::Chunks_t& chunks)
{
    chunks.clear();
    std::uint32_t count = 0;
    line.ForEachPosition(
        [&](const geo::Position_t& position)
        {
            AppendPacked(chunks, Trackpoint_t(position));
            ++count;
        });
    return count;
}

void Track_t::LazyLoadSegments() const
{
    if (mPointCount == 0 || !mChunks.empty())
        return;
    if (!mSegmentFilePath.empty())
    {
        if (mSegmentsChanged)
            return;
        try
        {
            if (win::FileExists(mSegmentFilePath))
            {
                doc::Input_t in(mSegmentFilePath);
                Chunks_t chunks;
                if (in.Stream().good() && ReadSegments(in, mTrackLine, chunks) == mPointCount)
                {
                    mChunks = std::move(chunks);
                    return;
                }
            }
        }
        catch (const glo::Exception_t&)
        {
            // Rebuilt from the line below.
        }
    }
    mPointCount = RecreateSegments(mTrackLine, mChunks);
    mSegmentsChanged = true;
}

void Track_t::WriteSegmentFile(const std::wstring& path) const
{
    bin::stringstream bytes;
    {
        doc::Output_t file(DatabaseInfo(), bytes);
        WriteSegments(file, mChunks, mPointCount);
    }
    win::EnsureValidPath(path);
    win::SafeReplaceBytes(path, bytes.str());
}

void Track_t::Write(doc::Output_t& out) const
{
    const std::uint16_t version = DataVersion(out);
    glo::Assert(version >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    bin::ostream& stream = out.Stream();
    stream.encodingp(win::Utf8Encoding());
    if (mTrackLine.empty())
        UpdateTrackLine();
    if (!mSummaryValid)
        RecalcStats();
    stream << mDisplay << (mColor == 0 ? gcDefaultColor : mColor);
    mLinks.Write(out);
    stream << mNotes << mArea;
    out << mAverageSpeed << mBoundingBox;
    WriteSpan(out, mElapsedTime);
    stream << mLength;
    WriteTime(out, mStartTime);
    mTrackLine.Write(out);
    stream << mPointCount;
    if (out.Folder().empty())
    {
        LazyLoadSegments();
        WriteSegments(out, mChunks, mPointCount);
    }
    else
    {
        const std::wstring base = out.Folder();
        // Points kept in a segment file elsewhere go to a new file beside this document.
        if (mChunks.empty() && !mSegmentFilePath.empty() &&
            mSegmentFilePath != MakeSegmentsPath(base, mSegmentFileId))
        {
            LazyLoadSegments();
            mSegmentsChanged = true;
        }
        if (!mChunks.empty() && mSegmentsChanged && !mSegmentFileId.empty())
        {
            // The file under the old name may be what the database file on disk names: the
            // changed points go under a new name, the old file goes once the save is in place.
            const std::wstring old = MakeSegmentsPath(base, mSegmentFileId);
            if (win::FileExists(old))
            {
                mDroppedSegmentFiles.push_back(old);
                mSegmentFileId = win::CreateGUID();
            }
        }
        else if (mChunks.empty() && mSegmentsChanged && !mSegmentFileId.empty())
        {
            mDroppedSegmentFiles.push_back(MakeSegmentsPath(base, mSegmentFileId));
            mSegmentFileId.clear();
        }
        if (!mChunks.empty() && mSegmentFileId.empty())
            mSegmentFileId = win::CreateGUID();
        stream << mSegmentFileId;
        if (!mChunks.empty())
        {
            mSegmentFilePath = MakeSegmentsPath(base, mSegmentFileId);
            if (mSegmentsChanged || !win::FileExists(mSegmentFilePath))
                WriteSegmentFile(mSegmentFilePath);
        }
        else if (mSegmentsChanged)
        {
            mSegmentFilePath.clear();
        }
        mSegmentsChanged = false;
    }
    if (version >= gcDeviceNameVersion)
    {
        WriteText(out, mRecordingDevName);
        WriteText(out, mRecordingDevPartNumber);
    }
    if (version >= gcMetaFlagsVersion)
    {
        if (!mMetaValid)
            RecalcMetaData();
        for (int flag = eDepth; flag <= eCadence; ++flag)
            stream << mMeta[flag];
    }
    if (version >= gcPressureFlagsVersion)
        stream << mMeta[eAmbientPressure] << mMeta[eBarometricPressure];
    if (version >= gcFurtherTextVersion)
        WriteText(out, mFurtherText);
    if (version >= gcDeviceStatsVersion)
        out << mDeviceStats;
    if (version >= gcSonarVersion)
        WriteText(out, mSonarFileName);
    if (version >= gcStartingLineVersion)
    {
        // Headers before 1.02 follow an absent line with two placeholder positions.
        stream << mStartingLine.IsKnown();
        if (mStartingLine.IsKnown())
            out << mStartingLine.Value().first << mStartingLine.Value().second;
        else if (doc::detail::HasPlaceholder(out.Info()))
            out << geo::Position_t() << geo::Position_t();
    }
    if (version >= gcAscentVersion)
        out << mAscent << mDescent;
}

void Track_t::Read(doc::Input_t& in)
{
    if (in.Stream().fail())
        return;
    glo::Assert(DataVersion(in) >= gcCurrentLayoutDataVersion, __FILE__, __LINE__);
    Track_t read;
    read.ReadBody(in);
    if (!in.Stream().fail())
        *this = std::move(read);
}

void Track_t::ReadBody(doc::Input_t& in)
{
    const std::uint16_t version = DataVersion(in);
    bin::istream& stream = in.Stream();
    stream.encodingg(win::Utf8Encoding());
    stream >> mDisplay;
    if (ReadInRange(stream, mColor, gcLastColor) && mColor == 0)
        mColor = gcDefaultColor;
    mLinks.Read(in);
    stream >> mNotes >> mArea;
    in >> mAverageSpeed >> mBoundingBox;
    ReadSpan(in, mElapsedTime);
    stream >> mLength;
    ReadTime(in, mStartTime);
    mTrackLine.Read(in);
    stream >> mPointCount;
    mSummaryValid = true;
    if (!in.Folder().empty())
    {
        std::string id;
        stream >> id;
        // Only a GUID names a file; anything else leaves the points to the line.
        if (IsGuid(id))
        {
            mSegmentFileId = id;
            mSegmentFilePath = MakeSegmentsPath(in.Folder(), id);
        }
    }
    else if (!stream.fail() && ReadSegments(in, mTrackLine, mChunks) != mPointCount)
    {
        mPointCount = RecreateSegments(mTrackLine, mChunks);
        mSegmentsChanged = true;
    }
    if (version >= gcDeviceNameVersion)
    {
        ReadTrackText(in, mRecordingDevName);
        ReadTrackText(in, mRecordingDevPartNumber);
    }
    if (version >= gcMetaFlagsVersion)
        for (int flag = eDepth; flag <= eCadence; ++flag)
            stream >> mMeta[flag];
    if (version >= gcPressureFlagsVersion)
        stream >> mMeta[eAmbientPressure] >> mMeta[eBarometricPressure];
    mMetaValid = version >= gcValidFlagsVersion;
    if (version >= gcFurtherTextVersion)
        ReadTrackText(in, mFurtherText);
    if (version >= gcDeviceStatsVersion)
        in >> mDeviceStats;
    if (version >= gcSonarVersion)
        ReadTrackText(in, mSonarFileName);
    if (version >= gcStartingLineVersion)
    {
        bool known = false;
        stream >> known;
        if (known || doc::detail::HasPlaceholder(in.Info()))
        {
            StartingLine_t line;
            in >> line.first >> line.second;
            if (known)
                mStartingLine = line;
        }
    }
    if (version >= gcAscentVersion)
        in >> mAscent >> mDescent;
    else if (!stream.fail())
        RecalcAscentDescent();
}

void Track_t::Duplicate()
{
    LazyLoadSegments();
    mSegmentFileId = win::CreateGUID();
    mSegmentsChanged = true;
    mSegmentFilePath.clear();
    mDroppedSegmentFiles.clear();
}

void Track_t::ForgetDroppedSegmentFiles() const
{
    mDroppedSegmentFiles.clear();
}

void Track_t::Cleanup()
{
    if (!mSegmentFilePath.empty() && win::FileExists(mSegmentFilePath))
    {
        win::RemoveFile(mSegmentFilePath);
        mSegmentFilePath.clear();
    }
}

void Track_t::CleanupSonarFile()
{
    // The name comes from the database file: only a recording in the workspace's sonar
    // folder is ours to delete.
    if (mSonarFileName.IsKnown() &&
        win::LiesStrictlyInside(SonarRecordingsFolderPath(), mSonarFileName.Value()) &&
        win::FileExists(mSonarFileName.Value()))
        win::RemoveFile(mSonarFileName.Value());
}
} // namespace odb
