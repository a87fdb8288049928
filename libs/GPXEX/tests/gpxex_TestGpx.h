#pragma once
// GPX texts for the document tests: a body wrapped in a GPX 1.0 or 1.1 root that declares
// the namespaces of the code's constants, written to files of a scratch folder.

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_GPXv11.h"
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

// What the document writes.
inline std::string Written(const Document11_t& document)
{
    std::ostringstream out;
    document.WriteFile(out);
    return out.str();
}
} // namespace gpxex::test
