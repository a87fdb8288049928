/*
 * Collects track points while the parser is still running and hands them over, arranged by trk and
 * trkseg, once the document is complete. Takes picks the elements, Complete binds and maps each
 * one into the segment of its trkseg, and Take matches those segments to the finished tree. The
 * link between the two phases is the address of the trkseg element, so Take needs the same
 * document that was parsed.
 */
#include "GPXEX/gpxex_TrackPointStream.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_Document11.h"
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
const xml::XercesString_t scStreamTrk = u"trk";
const xml::XercesString_t scStreamTrkseg = u"trkseg";
const xml::XercesString_t scStreamTrkpt = u"trkpt";

// The element's parent when that is an element of GPX 1.1 of that local name.
const xercesc::DOMElement* GpxParent(const xercesc::DOMNode& node,
                                     const xml::XercesString_t& localName)
{
    // The parent may be missing or be the document node itself; the cast below is valid only for
    // an element.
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
} // namespace

TrackPointStream_t::TrackPointStream_t() = default;

TrackPointStream_t::~TrackPointStream_t() = default;

bool TrackPointStream_t::Takes(const xercesc::DOMElement& parent, const XMLCh* nameSpace,
                               const XMLCh* localName)
{
    // The null test comes first because a string must not be compared with a null pointer. The
    // cheap name comparison then turns most other elements away before the ancestors are looked
    // at.
    if (!nameSpace || scStreamTrkpt != localName || gcGpx11Namespace != nameSpace ||
        !detail::Matches(parent, gcGpx11Namespace, scStreamTrkseg))
        return false;
    // The trk has to sit directly under the root, so a trkseg nested elsewhere, such as in
    // extensions, is left to the tree. Take walks the same path, and so meets each segment
    // recorded here.
    const xercesc::DOMElement* trk = GpxParent(parent, scStreamTrk);
    const xercesc::DOMElement* root = parent.getOwnerDocument()->getDocumentElement();
    return trk && trk->getParentNode() == root &&
           detail::Matches(*root, gcGpx11Namespace, scStreamGpx);
}

void TrackPointStream_t::Complete(const xercesc::DOMElement& trkseg,
                                  const xercesc::DOMElement& trkpt)
{
    // The points of a trkseg arrive one after another, so comparing with the last segment is
    // enough to see that a new one has begun.
    if (mSegments.empty() || mSegments.back().first != &trkseg)
        mSegments.emplace_back(&trkseg, StreamedSegment_t());
    StreamedSegment_t& segment = mSegments.back().second;
    // A binding error stops the mapping for the whole file, a mapping error only for its own
    // segment. The segment is entered before this test.
    if (mBindingError || segment.error)
        return;
    // Not owned: the extension elements are taken out of the point's document, not copied.
    const SharedExtensionsDocument_t shared(std::shared_ptr<xercesc::DOMDocument>(
        const_cast<xercesc::DOMDocument*>(trkpt.getOwnerDocument()), [](xercesc::DOMDocument*) {}));
    // Declared outside the try blocks so that binding and mapping can fail in different ways.
    std::unique_ptr<gpx11::wptType> bound;
    try
    {
        bound = std::make_unique<gpx11::wptType>(trkpt);
    }
    catch (const xml_schema::exception&)
    {
        mBindingError = std::current_exception();
        return;
    }
    try
    {
        segment.points.push_back(Document11_t::OdbTrackPt(*bound));
    }
    catch (const xercesc::OutOfMemoryException&)
    {
        // Running out of memory is no fault of this point, so it leaves the parse at once instead
        // of being stored with the segment.
        throw;
    }
    catch (...)
    {
        segment.error = std::current_exception();
    }
}

StreamedTracks_t TrackPointStream_t::Take(const xercesc::DOMDocument& document)
{
    // A binding error wins over the mapping errors, which are returned inside their segments for
    // the caller to raise.
    if (mBindingError)
        std::rethrow_exception(mBindingError);
    StreamedTracks_t tracks;
    const xercesc::DOMElement* root = document.getDocumentElement();
    if (!root || !detail::Matches(*root, gcGpx11Namespace, scStreamGpx))
        return tracks;
    // Both sequences are in document order, so one cursor is enough. With three trksegs of which
    // the second has no points, the cursor waits at the third's entry while the second gets an
    // empty segment.
    auto next = mSegments.begin();
    for (const xercesc::DOMElement* trk : GpxChildren(*root, scStreamTrk))
    {
        std::vector<StreamedSegment_t>& segments = tracks.emplace_back();
        for (const xercesc::DOMElement* trkseg : GpxChildren(*trk, scStreamTrkseg))
        {
            if (next != mSegments.end() && next->first == trkseg)
                segments.push_back(std::move((next++)->second));
            else
                segments.emplace_back();
        }
    }
    // The entries have been moved from, and their element pointers should not outlive the
    // document.
    mSegments.clear();
    return tracks;
}
} // namespace gpxex
