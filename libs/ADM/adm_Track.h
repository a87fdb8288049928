#pragma once
// One track record of an ADM track list: a header record (name, point count, display flag,
// colour, point offset) followed by its trackpoint records. Trackpoints carry position, time,
// depth, temperature and the new-segment flag only.

#include "ADM/adm_Descriptor.h"
#include "FIL/fil_FileIntf.h"
#include "GEO/geo_Position.h"
#include "IOG/iog_Colors.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/tracks/odb_Trackpoint.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace adm
{
class Trackpoint_t
{
public:
    // A time the count cannot hold (before 1989-12-31) is written as 0, unknown.
    Trackpoint_t(const odb::Trackpoint_t& point, bool newSegment);
    // A latitude beyond 90 degrees throws glo::OutOfRange_t.
    Trackpoint_t(fil::FileIntf_t& file, const DescriptorTable_t& table);

    void Write(fil::FileIntf_t& file, const DescriptorTable_t& table) const;
    odb::Trackpoint_t ProduceOdbTrackpoint() const;
    bool NewSegment() const { return mNewSegment; }

private:
    geo::Position_t mPosition;
    std::uint32_t mTime = 0;
    float mDepth;
    float mTemperature;
    bool mNewSegment = false;
};

class Track_t
{
public:
    // All points in order across the stored segments; only the first starts a segment.
    Track_t(const odb::TrackId_t& key, const odb::Track_t& track);
    // Reads the header record at the current position, then its points at the header's point
    // offset; the position ends behind the last point. A point whose reading raises
    // glo::OutOfRange_t is left out.
    Track_t(fil::FileIntf_t& file, const DescriptorTable_t& headerTable,
            const DescriptorTable_t& pointTable);

    // 65,536 points or more throw glo::OutOfRange_t.
    void Write(fil::FileIntf_t& file, const DescriptorTable_t& headerTable,
               const DescriptorTable_t& pointTable) const;
    // One track per segment, all under the track's name (the localized "Track" when empty).
    std::vector<std::pair<odb::TrackId_t, odb::Track_t>> ProduceOdbTracks() const;
    void UpdateDTableStringSizes(DescriptorTable_t& headerTable,
                                 DescriptorTable_t& pointTable) const;

    const std::vector<Trackpoint_t>& Points() const { return mPoints; }
    // The point count of the header record read, points left out included.
    std::uint32_t StoredPointCount() const { return mStoredPointCount; }

private:
    std::wstring mName;
    std::uint8_t mDisplay = 1;
    iog::Color110_t mColor;
    std::vector<Trackpoint_t> mPoints;
    std::uint32_t mStoredPointCount = 0;
};
} // namespace adm
