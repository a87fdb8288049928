#pragma once
// The track points of a GPX 1.1 file read into records while the file is parsed: each trkpt
// of a trkseg is read apart from the parsed document (xml_ElementHook.h), bound and mapped
// (Document11_t::OdbTrackPt) as soon as its end tag is read. The document keeps the rest of
// the file, its trkseg without points, so that a track of millions of points reads in the
// memory of its records.

#include "XML/xml_ElementHook.h"

#include "ODB/odb_Trackpoint.h"

#include <exception>
#include <utility>
#include <vector>

namespace gpxex
{
// The points of one trkseg, and what mapping the point after the last of them threw.
struct StreamedSegment_t
{
    std::vector<odb::Trackpoint_t> points;
    std::exception_ptr error;
};
// By trk, then by trkseg, in document order.
using StreamedTracks_t = std::vector<std::vector<StreamedSegment_t>>;

class TrackPointStream_t : public xml::ElementHook_t
{
public:
    TrackPointStream_t();
    ~TrackPointStream_t() override;
    TrackPointStream_t(const TrackPointStream_t&) = delete;
    TrackPointStream_t& operator=(const TrackPointStream_t&) = delete;

    // Each trkpt of a trkseg of a trk of a GPX 1.1 root.
    bool Takes(const xercesc::DOMElement& parent, const XMLCh* nameSpace,
               const XMLCh* localName) override;
    // Maps the point into its segment. A trkpt that does not bind ends the mapping; its error
    // passes out of Take. After a mapping error the rest of the segment is dropped.
    void Complete(const xercesc::DOMElement& trkseg, const xercesc::DOMElement& trkpt) override;

    // The points of every trk and trkseg of the parsed document, once it is read whole; throws
    // the binding error of a trkpt (an xml_schema::exception).
    StreamedTracks_t Take(const xercesc::DOMDocument& document);

private:
    // The segments with points, in document order.
    std::vector<std::pair<const xercesc::DOMElement*, StreamedSegment_t>> mSegments;
    std::exception_ptr mBindingError;
};
} // namespace gpxex
