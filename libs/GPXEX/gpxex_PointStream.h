#pragma once
// The points of a GPX 1.1 file read while the file is parsed: each point is read apart from
// the parsed document (xml_ElementHook.h) and bound (gpx11::wptType) as soon as its end tag is
// read. For a read into a database these are each wpt of the root, each rtept of an rte of the
// root and each trkpt of a trkseg of a trk of the root, each mapped into its record at once
// and dropped (gpxex_StreamedRecords.h). For a tree they are the track points only, which a
// file holds by the million: the bound points are kept, their extension elements copied into
// one document of their own; the waypoints and route points stay in the parsed document. The
// parsed document keeps the rest of the file, so that a file of millions of points reads in
// the memory of its records, or of its tree, and never holds the DOM of all of them.

#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_StreamedRecords.h"
#include "XML/xml_ElementHook.h"

#include <deque>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace gpx11
{
class gpxType;
class wptType;
} // namespace gpx11

namespace gpxex
{
class PointStream_t : public xml::ElementHook_t
{
public:
    // What the points become.
    enum class Points_t
    {
        Records,
        Tree
    };

    explicit PointStream_t(Points_t points);
    ~PointStream_t() override;
    PointStream_t(const PointStream_t&) = delete;
    PointStream_t& operator=(const PointStream_t&) = delete;

    // The points above, of a GPX 1.1 root.
    bool Takes(const xercesc::DOMElement& parent, const XMLCh* nameSpace,
               const XMLCh* localName) override;
    // Binds the point, then maps it into its records or keeps it. A point that does not bind
    // ends the binding; its error passes out of TakeRecords or FillTree. After a mapping error
    // nothing more is mapped (the read stops at that record), but the points are still bound.
    void Complete(const xercesc::DOMElement& parent, const xercesc::DOMElement& point) override;

    // The records of every sequence of the parsed document, once it is read whole; throws the
    // binding error of a point (an xml_schema::exception).
    StreamedRecords_t TakeRecords(const xercesc::DOMDocument& document);
    // Puts the kept track points into the tree bound from the parsed document, each into its
    // trkseg; throws the binding error of a point.
    void FillTree(const xercesc::DOMDocument& document, gpx11::gpxType& tree);

private:
    using BoundPoints_t = std::vector<std::unique_ptr<gpx11::wptType>>;
    // Per parent element of the parsed document, in document order.
    template <class T> using ByParent_t = std::deque<std::pair<const xercesc::DOMElement*, T>>;

    void Map(const xercesc::DOMElement& parent, const gpx11::wptType& point);

    const Points_t mPoints;
    // The mappings of the records.
    const Document11_t mMapper;
    StreamedWaypoints_t mWaypoints;
    ByParent_t<StreamedRoute_t> mRoutes;
    ByParent_t<StreamedSegment_t> mSegments;
    ByParent_t<BoundPoints_t> mKeptTrackPoints;
    // The document of the kept points' extension elements, made with the first.
    std::shared_ptr<xercesc::DOMDocument> mKeptExtensions;
    std::exception_ptr mBindingError;
    bool mMappingFailed = false;
};
} // namespace gpxex
