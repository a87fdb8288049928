// Parses arbitrary bytes without a schema, builds every root class of the extension
// bindings from the document element and writes each one that could be read, and reads the
// power of the root's children as the track reader does; a rejected document or element must
// surface as the XML library's or the binding runtime's exception.
#include "fuzz_Target.h"

#include "GPXEX/gpxex_AccelerationExtensionv1.h"
#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_CreationTimeExtensionv1.h"
#include "GPXEX/gpxex_Geocache.h"
#include "GPXEX/gpxex_GeocacheV10.h"
#include "GPXEX/gpxex_OpenCachingv1.h"
#include "GPXEX/gpxex_PressureExtensionv1.h"
#include "GPXEX/gpxex_RedAvuvirudozv2.h"
#include "GPXEX/gpxex_RedAvuvirudozv3.h"
#include "GPXEX/gpxex_TrackPointExtensionv1.h"
#include "GPXEX/gpxex_TrackStatsExtension.h"
#include "GPXEX/gpxex_TripExtensionsv1.h"
#include "GPXEX/gpxex_TripMetaDataExtensionsv1.h"
#include "GPXEX/gpxex_Utilities.h"
#include "GPXEX/gpxex_ViaPointTransportationModeExtensionsv1.h"
#include "GPXEX/gpxex_WaypointExtensionv1.h"

#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Reader.h"

#include "GLO/glo_Exception.h"
#include "ODB/waypoints/odb_Waypoint.h"

#include <cstdint>
#include <string>

namespace
{
// Builds T from the element and writes it with the serializer; errors of the binding are
// the expected outcome of most inputs.
template <class T, class Serializer>
void Build(const xercesc::DOMElement& element, Serializer serialize)
{
    // The handler sits in here, not around the calls, so a class that refuses the element ends
    // only its own attempt and the target goes on to the next class with the same root. Reading
    // and writing share the one handler; an exception of another kind passes through to the
    // target.
    try
    {
        // The element's name is not compared with anything here, so one document exercises the
        // content readers of many classes, whatever its root is called.
        const T object(element);
        // The namespace map is empty and the flags are 0. What the serializer returns is dropped
        // at the end of the statement: the point is that writing either finishes or throws the
        // binding's exception.
        serialize(object, xml_schema::namespace_infomap(), 0);
    }
    catch (const xsd::cxx::exception&)
    {
    }
}

// Reads the element as a waypoint's geocache data and writes the data back; a logged
// latitude off the globe is the one error of the reading itself.
void Geocache(const xercesc::DOMElement& element)
{
    try
    {
        const gpxgc10::cache cache(element);
        odb::Waypoint_t waypoint;
        // This has to come before the writing below, which dereferences the waypoint's geocache
        // data without a test and so relies on this call having set it.
        gpxex::AddCacheExtToWpt(waypoint, cache);
        glo::PointerVector_t<xercesc::DOMDocument> documents;
        gpxex::AppendGeocacheDocuments(*waypoint.GeocacheData(), documents);
    }
    catch (const xsd::cxx::exception&)
    {
    }
    catch (const glo::OutOfRange_t&)
    {
    }
}
} // namespace

// The input is parsed once, and the steps then share that one tree through a const root, each
// building objects of its own. A document the parser rejects skips them all.
KELVANE_FUZZ_TARGET(GpxExtensions, data, size)
{
    static const xml::Namespaces_t none;
    // The explicit length keeps zero bytes inside the input, where a plain C string would stop at
    // the first.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try
    {
        xml::IStringStream_t stream(bytes, none);
        xml::Reader_t reader(stream.InputSource(), none);
        // The root is a reference into the tree got from the reader, so the reader has to stay in
        // scope until the last use of the root below.
        const xercesc::DOMElement& root = *reader.Node().Get();
        using M = xml_schema::namespace_infomap;
        using F = xml_schema::flags;
        // The serialization functions are overloaded, so a bare name could not be deduced as a
        // template argument; the lambda settles on the overload taking object, map and flags.
        Build<gpxx2::WaypointExtension_t>(root, [](const auto& x, const M& m, F f)
                                          { return gpxx2::WaypointExtension(x, m, f); });
        Build<gpxx2::RouteExtension_t>(root, [](const auto& x, const M& m, F f)
                                       { return gpxx2::RouteExtension(x, m, f); });
        Build<gpxx2::TrackPointExtension_t>(root, [](const auto& x, const M& m, F f)
                                            { return gpxx2::TrackPointExtension(x, m, f); });
        Build<gpxx3::WaypointExtension_t>(root, [](const auto& x, const M& m, F f)
                                          { return gpxx3::WaypointExtension(x, m, f); });
        Build<gpxx3::RouteExtension_t>(root, [](const auto& x, const M& m, F f)
                                       { return gpxx3::RouteExtension(x, m, f); });
        Build<gpxx3::RoutePointExtension_t>(root, [](const auto& x, const M& m, F f)
                                            { return gpxx3::RoutePointExtension(x, m, f); });
        Build<gpxx3::TrackExtension_t>(root, [](const auto& x, const M& m, F f)
                                       { return gpxx3::TrackExtension(x, m, f); });
        Build<gpxx3::TrackPointExtension_t>(root, [](const auto& x, const M& m, F f)
                                            { return gpxx3::TrackPointExtension(x, m, f); });
        Build<wptx1::WaypointExtension_t>(root, [](const auto& x, const M& m, F f)
                                          { return wptx1::WaypointExtension(x, m, f); });
        Build<trkx1::TrackPointExtension_t>(root, [](const auto& x, const M& m, F f)
                                            { return trkx1::TrackPointExtension(x, m, f); });
        Build<ocx1::opencaching>(root, [](const auto& x, const M& m, F f)
                                 { return ocx1::opencaching_(x, m, f); });
        // The function carries the name of the XML element, not of the type: TripExtension_t is
        // written by Trip.
        Build<trpx1::TripExtension_t>(root, [](const auto& x, const M& m, F f)
                                      { return trpx1::Trip(x, m, f); });
        Build<trpx1::ViaPointExtension_t>(root, [](const auto& x, const M& m, F f)
                                          { return trpx1::ViaPoint(x, m, f); });
        Build<trpx1::ShapingPointExtension_t>(root, [](const auto& x, const M& m, F f)
                                              { return trpx1::ShapingPoint(x, m, f); });
        Build<prsx1::PressureExtension_t>(root, [](const auto& x, const M& m, F f)
                                          { return prsx1::PressureExtension(x, m, f); });
        Build<gpxtrkx::TrackStatsExtension_t>(root, [](const auto& x, const M& m, F f)
                                              { return gpxtrkx::TrackStatsExtension(x, m, f); });
        Build<ctx::CreationTimeExtension_t>(root, [](const auto& x, const M& m, F f)
                                            { return ctx::CreationTimeExtension(x, m, f); });
        Build<tmdx1::TripMetaDataExtension_t>(root, [](const auto& x, const M& m, F f)
                                              { return tmdx1::TripMetaData(x, m, f); });
        Build<vptmx1::ViaPointTransportationModeExtension_t>(
            root, [](const auto& x, const M& m, F f)
            { return vptmx1::ViaPointTransportationMode(x, m, f); });
        Build<accx1::AccelerationExtension_t>(root, [](const auto& x, const M& m, F f)
                                              { return accx1::AccelerationExtension(x, m, f); });
        // Geocache data has its own path because it is written from the waypoint's record, not
        // from the binding object it was read into.
        Geocache(root);

        gpxex::ElementSequence_t children(*root.getOwnerDocument());
        // Only direct element children are gathered; text and comments between them are skipped. A
        // root without child elements gives an empty sequence, and the lookup below still runs on
        // it.
        for (const xercesc::DOMElement* child = root.getFirstElementChild(); child;
             child = child->getNextElementSibling())
            children.push_back(*child);
        // This call stands outside Build, and the handler below takes only xml::Exception_t, so a
        // binding exception leaving the lookup would end the run instead of counting as a refusal.
        gpxex::FindSimpleExtension<unsigned short>(children, gpxex::gcPwrx1Namespace,
                                                   gpxex::gcPowerExtName);
    }
    catch (const xml::Exception_t&)
    {
    }
    // Rejected documents return 0 as well; libFuzzer would take -1 as a request to keep the input
    // out of the corpus.
    return 0;
}
