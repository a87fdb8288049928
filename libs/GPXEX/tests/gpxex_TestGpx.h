#pragma once
// GPX texts for the document tests: a body wrapped in a GPX 1.0 or 1.1 root that declares
// the namespaces of the code's constants, written to files of a scratch folder.

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_ScratchFolder.h"
#include "XML/xml_XercesString.h"

#include "GLO/glo_String.h"

#include <sstream>
#include <string>

namespace gpxex::test
{
inline std::string U8(const xml::XercesString_t& text)
{
    return glo::Utf8(xml::XercesToWide(text));
}

// The prefixes every test root declares.
inline std::string Prefixes()
{
    return " xmlns:gpxx=\"" + U8(gcGpxx3Namespace) + "\" xmlns:gpxx2=\"" + U8(gcGpxx2Namespace) +
           "\" xmlns:wptx1=\"" + U8(gcGpxWptx1Namespace) + "\" xmlns:gpxtpx=\"" +
           U8(gcGpxTrkx1Namespace) + "\" xmlns:pwr=\"" + U8(gcPwrx1Namespace) +
           "\" xmlns:other=\"http://other.example/ns\"";
}

// The prefixes the writer gives the namespaces of the further extension schemas.
inline std::string ExtensionPrefixes()
{
    return " xmlns:trp=\"" + U8(gcTrpx1Namespace) + "\" xmlns:prs=\"" + U8(gcPrsx1Namespace) +
           "\" xmlns:gpxtrkx=\"" + U8(gcTrkStatsxNamespace) + "\" xmlns:ctx=\"" +
           U8(gcCTX1Namespace) + "\" xmlns:tmd=\"" + U8(gcTmdx1Namespace) + "\" xmlns:vptm=\"" +
           U8(gcVptmx1Namespace) + "\" xmlns:acc=\"" + U8(gcAccx1Namespace) +
           "\" xmlns:opencaching=\"" + U8(gcOcx1Namespace) + "\"";
}

inline std::string Gpx11(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx xmlns=\"" + U8(gcGpx11Namespace) +
           "\" version=\"1.1\" creator=\"test\"" + Prefixes() + ">" + body + "</gpx>\n";
}

inline std::string Gpx10(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx xmlns=\"" + U8(gcGpx10Namespace) +
           "\" version=\"1.0\" creator=\"test\"" + Prefixes() + ">" + body + "</gpx>\n";
}

// A GPX 1.1 root that also declares the prefixes of the further extension schemas, around the
// metadata and the body.
inline std::string Gpx11WithExtensions(const std::string& body, const std::string& metadata = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx xmlns=\"" + U8(gcGpx11Namespace) +
           "\" version=\"1.1\" creator=\"test\"" + Prefixes() + ExtensionPrefixes() + ">" +
           metadata + body + "</gpx>\n";
}

inline std::string Ext(const std::string& elements)
{
    return "<extensions>" + elements + "</extensions>";
}

inline odb::WaypointId_t
WaypointKey(const std::wstring& name,
            odb::WaypointType_t::Type_t type = odb::WaypointType_t::UserWaypoint)
{
    return odb::WaypointId_t(odb::Name_t(name), type);
}

// True from the given poll on; counts the polls.
class CancelAfter_t : public thr::CancelRequestedFunctor_t
{
public:
    explicit CancelAfter_t(int polls) : thr::CancelRequestedFunctor_t(nullptr), mFrom(polls) {}
    bool operator()() const override { return ++mPolls >= mFrom; }
    int Polls() const { return mPolls; }

private:
    int mFrom;
    mutable int mPolls = 0;
};

// What the document writes.
inline std::string Written(const Document11_t& document)
{
    std::ostringstream out;
    document.WriteFile(out);
    return out.str();
}
} // namespace gpxex::test
