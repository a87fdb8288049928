/*
 * Carries tracks between the database and their file records, a header record followed by its
 * points. A database track becomes one record with one segment. A record read from a file can hold
 * several segments, marked by a flag on the points, and ProduceOdbTracks splits it into one
 * database track per segment. As with routes, the descriptor tables drive reading and writing, and
 * fields unknown to the reader are skipped by their size.
 */
#include "ADM/adm_Track.h"

#include "ADM/adm_Fields.h"
#include "ADM/adm_Items.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Name.h"
#include "WIN/win_ResourceString.h"

#include <limits>

namespace adm
{
namespace
{
// Replaces colour 0 when a track is handed to the database.
constexpr odb::Color_t gcDefaultTrackColor = 9;
} // namespace

Trackpoint_t::Trackpoint_t(const odb::Trackpoint_t& point, bool newSegment)
    : mPosition(point.Position()), mTime(GpsCountOf(point.Time(), 0)),
      mDepth(FloatOf(point.mDepth)), mTemperature(FloatOf(point.mTemperature)),
      mNewSegment(newSegment)
{
}

// Depth and temperature begin as unknown, so a table without these fields does not turn them into
// real readings of 0. When ReadItems makes the point, a glo::OutOfRange_t raised here costs this
// point only.
Trackpoint_t::Trackpoint_t(fil::FileIntf_t& file, const DescriptorTable_t& table)
    : mDepth(gcUnknownFloat), mTemperature(gcUnknownFloat)
{
    for (const Descriptor_t& field : table)
    {
        // Each known field has one fixed width, checked before its read or write, because the
        // value moves the position by its own size and not by the size in the table.
        const auto width = [&](unsigned long expected)
        { VerifySizesEqual(expected, field.Size(), __FILE__, __LINE__); };
        switch (field.Id())
        {
        case ePointLatitude:
            width(4);
            mPosition.Lat(geo::Semicircle_t(ReadValue<std::int32_t>(file)));
            break;
        case ePointLongitude:
            // The position is rebuilt with the latitude it holds so far, so the longitude does not
            // overwrite a latitude read before it.
            width(4);
            mPosition =
                geo::Position_t(mPosition.Lat(), geo::Semicircle_t(ReadValue<std::int32_t>(file)));
            break;
        case ePointTime:
            width(4);
            mTime = ReadValue<std::uint32_t>(file);
            break;
        case ePointDepth:
            width(4);
            mDepth = ReadValue<float>(file);
            break;
        case ePointNewSegment:
            width(1);
            // Any byte other than 0 starts a new segment; Write puts out 1.
            mNewSegment = ReadValue<std::uint8_t>(file) != 0;
            break;
        case ePointTemperature:
            width(4);
            mTemperature = ReadValue<float>(file);
            break;
        default:
            // Skipping by the stated size keeps the position right for the fields that follow.
            file.RelativeSeek(field.Size());
            break;
        }
    }
}

void Trackpoint_t::Write(fil::FileIntf_t& file, const DescriptorTable_t& table) const
{
    for (const Descriptor_t& field : table)
    {
        const auto width = [&](unsigned long expected)
        { VerifySizesEqual(expected, field.Size(), __FILE__, __LINE__); };
        switch (field.Id())
        {
        case ePointLatitude:
            width(4);
            WriteValue(file, mPosition.Lat().Value());
            break;
        case ePointLongitude:
            width(4);
            WriteValue(file, mPosition.Lon().Value());
            break;
        case ePointTime:
            width(4);
            WriteValue(file, mTime);
            break;
        case ePointDepth:
            width(4);
            WriteValue(file, mDepth);
            break;
        case ePointNewSegment:
            width(1);
            WriteValue(file, static_cast<std::uint8_t>(mNewSegment ? 1 : 0));
            break;
        case ePointTemperature:
            width(4);
            WriteValue(file, mTemperature);
            break;
        default:
            // The tables used for writing may name only the fields handled above, or the record
            // would come out shorter than its table says.
            glo::Assert_t(__FILE__, __LINE__);
        }
    }
}

odb::Trackpoint_t Trackpoint_t::ProduceOdbTrackpoint() const
{
    // The segment flag has no place in the database point; ProduceOdbTracks uses it before it is
    // dropped here.
    odb::Trackpoint_t point(mPosition);
    point.mTime = TimeOf(mTime);
    point.mDepth = OptionalOf(mDepth);
    point.mTemperature = OptionalOf(mTemperature);
    return point;
}

Track_t::Track_t(const odb::TrackId_t& key, const odb::Track_t& track)
    : mName(key.Name()), mDisplay(track.Display() ? 1 : 0)
{
    mColor.Value(track.Color());
    mPoints.reserve(track.size());
    // mPoints is empty only before the first point is added, so just that point carries the
    // new-segment flag.
    for (auto point = track.begin(); point != track.end(); ++point)
        mPoints.emplace_back(*point, mPoints.empty());
}

Track_t::Track_t(fil::FileIntf_t& file, const DescriptorTable_t& headerTable,
                 const DescriptorTable_t& pointTable)
{
    // Both values are needed together and may come in any table order, so the points wait until
    // the loop is done.
    std::uint32_t count = 0;
    std::uint32_t offset = 0;
    for (const Descriptor_t& field : headerTable)
    {
        const auto width = [&](unsigned long expected)
        { VerifySizesEqual(expected, field.Size(), __FILE__, __LINE__); };
        switch (field.Id())
        {
        case eTrackName:
            mName = ReadFixedSizeString(file, field.Size());
            break;
        case eTrackPointCount:
            width(2);
            // Two bytes here, against four for the point count of a route.
            count = ReadValue<std::uint16_t>(file);
            break;
        case eTrackDisplay:
            width(1);
            mDisplay = ReadValue<std::uint8_t>(file);
            break;
        case eTrackColor:
        {
            width(1);
            const auto code = ReadValue<std::uint8_t>(file);
            // A colour byte without a row becomes code 0, so an odd colour does not cost the whole
            // track.
            mColor = iog::Color110_t(iog::Color110_t::HasRow(code) ? code : 0);
            break;
        }
        case eTrackPointOffset:
            width(4);
            offset = ReadValue<std::uint32_t>(file);
            break;
        default:
            file.RelativeSeek(field.Size());
            break;
        }
    }
    // The count as stored, which can be larger than the number of points ReadItems keeps.
    mStoredPointCount = count;
    ReadItems(file, offset, count, pointTable, mPoints);
}

void Track_t::Write(fil::FileIntf_t& file, const DescriptorTable_t& headerTable,
                    const DescriptorTable_t& pointTable) const
{
    // Taken before any field is written, because it adds the size of the header record to the
    // current position.
    const std::uint32_t offset = ItemOffset(file, headerTable);
    for (const Descriptor_t& field : headerTable)
    {
        const auto width = [&](unsigned long expected)
        { VerifySizesEqual(expected, field.Size(), __FILE__, __LINE__); };
        switch (field.Id())
        {
        case eTrackName:
            WriteFixedSizeString(file, mName, field.Size());
            break;
        case eTrackPointCount:
            width(2);
            // 65,535 points still fit. One more would be cut to a count of 0 by the cast below,
            // with the points written all the same.
            if (mPoints.size() > std::numeric_limits<std::uint16_t>::max())
                throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
            WriteValue(file, static_cast<std::uint16_t>(mPoints.size()));
            break;
        case eTrackDisplay:
            width(1);
            WriteValue(file, mDisplay);
            break;
        case eTrackColor:
            width(1);
            WriteValue(file, static_cast<std::uint8_t>(mColor.Code()));
            break;
        case eTrackPointOffset:
            width(4);
            WriteValue(file, offset);
            break;
        default:
            glo::Assert_t(__FILE__, __LINE__);
        }
    }
    // The points go directly behind the header record, where the offset field says they are.
    for (const Trackpoint_t& point : mPoints)
        point.Write(file, pointTable);
}

// Splits the points at the segment flags. The tracks returned share one key, so a caller that
// stores more than one must give the others names of their own.
std::vector<std::pair<odb::TrackId_t, odb::Track_t>> Track_t::ProduceOdbTracks() const
{
    // An empty name is replaced by a text from the resources before the key is made.
    const std::wstring name =
        mName.empty()
            ? win::WResourceString_t(win::ResourceId_t(L"Track", L"ODB"), __FILE__, __LINE__).Str()
            : mName;
    const odb::TrackId_t key(odb::Name_t(name), odb::TrackType_t::UserTrack);
    odb::Track_t current;
    current.Display(mDisplay != 0);
    const odb::Color_t color = mColor.Value();
    current.Color(color == 0 ? gcDefaultTrackColor : color);
    std::vector<std::pair<odb::TrackId_t, odb::Track_t>> tracks;
    for (const Trackpoint_t& point : mPoints)
    {
        // The test for points collected so far stops a flag on the first point from yielding an
        // empty track. Flags 1, 0, 0, 1, 0 give two tracks of 3 and 2 points.
        if (point.NewSegment() && !current.empty())
        {
            tracks.emplace_back(key, current);
            current.clear();
        }
        current.push_back(point.ProduceOdbTrackpoint());
    }
    // The last segment has no flag behind it to close it. A record without points also ends here,
    // so the result holds at least one track, possibly empty.
    tracks.emplace_back(key, current);
    return tracks;
}

// Track points have no text to measure, so the point table is left alone; the parameter stays
// because WriteItemList calls routes and tracks in the same way.
void Track_t::UpdateDTableStringSizes(DescriptorTable_t& headerTable, DescriptorTable_t&) const
{
    for (Descriptor_t& field : headerTable)
        if (field.Id() == eTrackName)
            field.Widen(mName);
}
} // namespace adm
