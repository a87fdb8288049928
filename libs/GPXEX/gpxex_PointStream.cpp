/*
 * Takes picks the points by their place under a GPX 1.1 root, and Complete binds each one and
 * either maps it to a record or keeps it. Results are filed under the address of the parent
 * element, in document order. After the parse, TakeRecords or FillTree walks the same parents in
 * the same order and hands each its points. The parsed document must therefore still exist, with
 * its elements in place, when one of them is called. Errors are stored during the parse and come
 * out with the results.
 */
#include "GPXEX/gpxex_PointStream.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_ExtensionsType.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_Utilities.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>

namespace gpxex
{
namespace
{
const xml::XercesString_t scStreamGpx = u"gpx";
const xml::XercesString_t scStreamWpt = u"wpt";
const xml::XercesString_t scStreamRte = u"rte";
const xml::XercesString_t scStreamRtept = u"rtept";
const xml::XercesString_t scStreamTrk = u"trk";
const xml::XercesString_t scStreamTrkseg = u"trkseg";
const xml::XercesString_t scStreamTrkpt = u"trkpt";

// The element's parent when that is an element of GPX 1.1 of that local name.
const xercesc::DOMElement* GpxParent(const xercesc::DOMNode& node,
                                     const xml::XercesString_t& localName)
{
    // The parent of the root element is the document node, which is no element, so the node type
    // is tested before the cast.
    const xercesc::DOMNode* parent = node.getParentNode();
    if (!parent || parent->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
        return nullptr;
    const auto* element = static_cast<const xercesc::DOMElement*>(parent);
    return detail::Matches(*element, gcGpx11Namespace, localName) ? element : nullptr;
}

// The GPX 1.1 child elements of that local name, in document order.
std::vector<const xercesc::DOMElement*> GpxChildren(const xercesc::DOMElement& parent,
                                                    const xml::XercesString_t& localName)
{
    std::vector<const xercesc::DOMElement*> children;
    for (const xercesc::DOMElement* child = parent.getFirstElementChild(); child;
         child = child->getNextElementSibling())
        if (detail::Matches(*child, gcGpx11Namespace, localName))
            children.push_back(child);
    return children;
}

// The GPX 1.1 root of the document, else null.
const xercesc::DOMElement* GpxRoot(const xercesc::DOMDocument& document)
{
    const xercesc::DOMElement* root = document.getDocumentElement();
    return root && detail::Matches(*root, gcGpx11Namespace, scStreamGpx) ? root : nullptr;
}

// The entry of the parent, appended when the last one is another's.
template <class T>
T& Entry(std::deque<std::pair<const xercesc::DOMElement*, T>>& entries,
         const xercesc::DOMElement& parent)
{
    // Looking at the last entry is enough, because the points of one parent arrive together:
    // points with parents A, A, B make two entries, holding two points and one.
    if (entries.empty() || entries.back().first != &parent)
        entries.emplace_back(&parent, T());
    return entries.back().second;
}

// The entry of the parent when it is the next one, else an empty value.
template <class T>
T Next(std::deque<std::pair<const xercesc::DOMElement*, T>>& entries,
       typename std::deque<std::pair<const xercesc::DOMElement*, T>>::iterator& next,
       const xercesc::DOMElement* parent)
{
    // A parent without points never got an entry. With segments A, B, C and B empty, the entries
    // are A and C: at B the iterator stays on C and an empty value is returned, and C then
    // matches.
    if (next == entries.end() || next->first != parent)
        return T();
    return std::move((next++)->second);
}

// The record is added only once map has returned, so after a failure the sequence holds the
// records before the failing one, plus the error. The parser library's out-of-memory failure is
// thrown on, as it says nothing about the record.
template <class Record_t, class Map_t>
void MapInto(Streamed_t<Record_t>& streamed, bool& failed, const Map_t& map)
{
    try
    {
        streamed.records.push_back(map());
    }
    catch (const xercesc::OutOfMemoryException&)
    {
        throw;
    }
    catch (...)
    {
        streamed.error = std::current_exception();
        failed = true;
    }
}
} // namespace

PointStream_t::PointStream_t(Points_t points) : mPoints(points), mMapper(WriteExtensionMode_t::Both)
{
}

PointStream_t::~PointStream_t() = default;

bool PointStream_t::Takes(const xercesc::DOMElement& parent, const XMLCh* nameSpace,
                          const XMLCh* localName)
{
    // The null test comes first because the namespace is compared as a string afterwards. An
    // element refused here stays in the parsed document.
    if (!nameSpace || (mPoints == Points_t::Tree && scStreamTrkpt != localName) ||
        gcGpx11Namespace != nameSpace)
        return false;
    const xercesc::DOMElement* root = GpxRoot(*parent.getOwnerDocument());
    if (!root)
        return false;
    if (scStreamWpt == localName)
        return &parent == root;
    if (scStreamRtept == localName)
        return detail::Matches(parent, gcGpx11Namespace, scStreamRte) &&
               parent.getParentNode() == root;
    if (scStreamTrkpt == localName)
    {
        if (!detail::Matches(parent, gcGpx11Namespace, scStreamTrkseg))
            return false;
        // The whole chain up to the root is checked, so a trkseg of the right name inside some
        // other element, such as an extension, does not have its points taken.
        const xercesc::DOMElement* trk = GpxParent(parent, scStreamTrk);
        return trk && trk->getParentNode() == root;
    }
    return false;
}

// In Records mode the pointer to the point's document has a deleter that does nothing, so this
// method never frees that document.
void PointStream_t::Complete(const xercesc::DOMElement& parent, const xercesc::DOMElement& point)
{
    if (mBindingError)
        return;
    if (mPoints == Points_t::Tree && !mKeptExtensions)
        mKeptExtensions = SharedExtensionsDocument_t::NewDocument();
    // Records: the extension elements are taken out of the point's document, not copied, and
    // dropped with the bound point. Tree: they are copied into the kept points' document.
    const SharedExtensionsDocument_t shared(
        mPoints == Points_t::Tree ? mKeptExtensions
                                  : std::shared_ptr<xercesc::DOMDocument>(
                                        const_cast<xercesc::DOMDocument*>(point.getOwnerDocument()),
                                        [](xercesc::DOMDocument*) {}));
    std::unique_ptr<gpx11::wptType> bound;
    try
    {
        bound = std::make_unique<gpx11::wptType>(point);
    }
    catch (const xml_schema::exception&)
    {
        // The first binding error is kept for the caller of TakeRecords or FillTree, and later
        // points return at the top. Exceptions of other types leave this method at once.
        mBindingError = std::current_exception();
        return;
    }
    // After a mapping error the points are still bound: a binding error fails the whole read,
    // as it fails the read of the tree.
    if (mPoints == Points_t::Tree)
        Entry(mKeptTrackPoints, parent).push_back(std::move(bound));
    else if (!mMappingFailed)
        Map(parent, *bound);
}

// The parent alone tells the kind of point. The last branch can assume a trkseg because Takes lets
// through no other parents.
void PointStream_t::Map(const xercesc::DOMElement& parent, const gpx11::wptType& point)
{
    if (&parent == GpxRoot(*parent.getOwnerDocument()))
        MapInto(mWaypoints, mMappingFailed,
                [&]
                {
                    // Both steps run within one mapping, so a waypoint whose extensions fail is
                    // not added at all.
                    WaypointRecord_t record = mMapper.OdbWaypoint(point);
                    mMapper.OdbWaypointExtensions(record, point);
                    return record;
                });
    else if (detail::Matches(parent, gcGpx11Namespace, scStreamRte))
        MapInto(Entry(mRoutes, parent), mMappingFailed,
                [&] { return mMapper.OdbRoutePoint(point); });
    else
        MapInto(Entry(mSegments, parent), mMappingFailed,
                [&] { return Document11_t::OdbTrackPt(point); });
}

StreamedRecords_t PointStream_t::TakeRecords(const xercesc::DOMDocument& document)
{
    if (mBindingError)
        std::rethrow_exception(mBindingError);
    StreamedRecords_t records;
    records.waypoints = std::move(mWaypoints);
    const xercesc::DOMElement* root = GpxRoot(document);
    // Without a GPX 1.1 root Takes accepted nothing, so the records are empty here.
    if (!root)
        return records;
    auto route = mRoutes.begin();
    // Each rte gets an entry even when it has no points, so the index of a route here is its index
    // among the root's rte elements.
    for (const xercesc::DOMElement* rte : GpxChildren(*root, scStreamRte))
        records.routes.push_back(Next(mRoutes, route, rte));
    // This iterator runs on across tracks and is not reset for each trk, since the segments of all
    // tracks are filed in one sequence.
    auto segment = mSegments.begin();
    for (const xercesc::DOMElement* trk : GpxChildren(*root, scStreamTrk))
    {
        StreamedTrack_t& segments = records.tracks.emplace_back();
        for (const xercesc::DOMElement* trkseg : GpxChildren(*trk, scStreamTrkseg))
            segments.push_back(Next(mSegments, segment, trkseg));
    }
    // Next has moved the values out, so the entries left behind are only shells.
    mRoutes.clear();
    mSegments.clear();
    return records;
}

void PointStream_t::FillTree(const xercesc::DOMDocument& document, gpx11::gpxType& tree)
{
    if (mBindingError)
        std::rethrow_exception(mBindingError);
    const xercesc::DOMElement* root = GpxRoot(document);
    if (!root)
        return;
    auto segment = mKeptTrackPoints.begin();
    // The indexes count the same GPX 1.1 elements the tree was bound from, so the tree must come
    // from this very document. The first trkseg of the second trk is trk()[1].trkseg()[0].
    std::size_t trkIndex = 0;
    for (const xercesc::DOMElement* trk : GpxChildren(*root, scStreamTrk))
    {
        std::size_t trksegIndex = 0;
        for (const xercesc::DOMElement* trkseg : GpxChildren(*trk, scStreamTrkseg))
        {
            // The vector returned by Next lives until the loop ends, and its points are moved into
            // the tree without being copied.
            for (std::unique_ptr<gpx11::wptType>& trkpt : Next(mKeptTrackPoints, segment, trkseg))
                tree.trk()[trkIndex].trkseg()[trksegIndex].trkpt().push_back(std::move(trkpt));
            ++trksegIndex;
        }
        ++trkIndex;
    }
    mKeptTrackPoints.clear();
}
} // namespace gpxex
