#pragma once
// Xerces started once per test program (through the XML runtime), inline documents parsed with
// namespaces on (no DTD, external entity or schema is loaded), the namespaces of the extension
// schemas, and an outline of a written document that names, orders, prefixes and texts can be
// compared by.

#include "GPXEX/gpxex_SchemaHost.h"
#include "XML/xml_Lib.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xsd/cxx/xml/dom/auto-ptr.hxx>
#include <xsd/cxx/xml/dom/serialization-header.hxx>
#include <xsd/cxx/xml/string.hxx>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace gpxex::test
{
// Started as the program starts it, on the XML runtime's memory manager and its cap.
class XercesEnvironment_t : public ::testing::Environment
{
public:
    void SetUp() override { mLib = std::make_unique<xml::Lib_t>(); }
    void TearDown() override { mLib.reset(); }

private:
    std::unique_ptr<xml::Lib_t> mLib;
};

inline ::testing::Environment* const gcXercesEnvironment =
    ::testing::AddGlobalTestEnvironment(new XercesEnvironment_t);

inline std::string Narrow(const std::wstring& ascii)
{
    return std::string(ascii.begin(), ascii.end());
}

inline std::wstring Wide(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

inline const std::string gcV2 = Narrow(gcSchemaHost) + "/xmlschemas/RedAvuvirudoz/v2";
inline const std::string gcV3 = Narrow(gcSchemaHost) + "/xmlschemas/RedAvuvirudoz/v3";
inline const std::string gcWpt1 = Narrow(gcSchemaHost) + "/xmlschemas/WaypointExtension/v1";
inline const std::string gcTrk1 = Narrow(gcSchemaHost) + "/xmlschemas/TrackPointExtension/v1";
inline const std::string gcOc = Narrow(gcOpenCachingHost) + "/xmlschemas/opencaching/1/0";
inline const std::string gcTrp = Narrow(gcSchemaHost) + "/xmlschemas/TripExtensions/v1";
inline const std::string gcPrs = Narrow(gcSchemaHost) + "/xmlschemas/PressureExtension/v1";
inline const std::string gcStats = Narrow(gcSchemaHost) + "/xmlschemas/TrackStatsExtension/v1";
inline const std::string gcCtx = Narrow(gcSchemaHost) + "/xmlschemas/CreationTimeExtension/v1";
inline const std::string gcTmd = Narrow(gcSchemaHost) + "/xmlschemas/TripMetaDataExtensions/v1";
inline const std::string gcVptm =
    Narrow(gcSchemaHost) + "/xmlschemas/ViaPointTransportationModeExtensions/v1";
inline const std::string gcAcc = Narrow(gcSchemaHost) + "/xmlschemas/AccelerationExtension/v1";
inline const std::string gcPwr = Narrow(gcSchemaHost) + "/xmlschemas/PowerExtension/v1";
inline const std::string gcForeign = "http://foreign.example/ns";
// An element of that foreign namespace.
inline const std::string gcForeignElement = "<f:X xmlns:f=\"" + gcForeign + "\"/>";

using DomDocument_t = xsd::cxx::xml::dom::unique_ptr<xercesc::DOMDocument>;

// The document of the text; throws std::runtime_error when it is not well formed.
inline DomDocument_t Parse(const std::string& text)
{
    xercesc::XercesDOMParser parser;
    parser.setDoNamespaces(true);
    parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                     u"test");
    parser.parse(input);
    if (parser.getErrorCount() != 0 || !parser.getDocument())
        throw std::runtime_error("not well formed: " + text);
    return DomDocument_t(parser.adoptDocument());
}

// A document whose root <root xmlns="ns"> holds the content.
inline DomDocument_t Element(const std::string& root, const std::string& ns,
                             const std::string& content)
{
    return Parse("<" + root + " xmlns=\"" + ns + "\">" + content + "</" + root + ">");
}

// The object of type T read from such a root element.
template <class T>
T Read(const std::string& root, const std::string& ns, const std::string& content)
{
    const DomDocument_t document = Element(root, ns, content);
    return T(*document->getDocumentElement());
}

// The document written out as UTF-8.
inline std::string Text(const xercesc::DOMDocument& document)
{
    xercesc::DOMImplementation* dom =
        xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
    std::unique_ptr<xercesc::DOMLSSerializer, void (*)(xercesc::DOMLSSerializer*)> writer(
        dom->createLSSerializer(), [](xercesc::DOMLSSerializer* s) { s->release(); });
    std::unique_ptr<xercesc::DOMLSOutput, void (*)(xercesc::DOMLSOutput*)> output(
        dom->createLSOutput(), [](xercesc::DOMLSOutput* o) { o->release(); });
    xercesc::MemBufFormatTarget target;
    output->setByteStream(&target);
    output->setEncoding(u"UTF-8");
    writer->write(&document, output.get());
    return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
}

// The document written out as UTF-8 and parsed again.
inline DomDocument_t Reparse(const xercesc::DOMDocument& document)
{
    return Parse(Text(document));
}

inline std::string Utf8(const XMLCh* text)
{
    return text ? xsd::cxx::xml::transcode<char>(text) : std::string();
}

// prefix:name, its attributes as @name=value, then its child elements in parentheses or its
// text in brackets: "gpxx:rpt @lat=45 @lon=-93.25 (gpxx:Subclass[01AB])".
inline std::string Outline(const xercesc::DOMElement& element)
{
    std::string outline = Utf8(element.getTagName());
    const xercesc::DOMNamedNodeMap* attributes = element.getAttributes();
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i)
    {
        const std::string name = Utf8(attributes->item(i)->getNodeName());
        if (name.rfind("xmlns", 0) != 0)
            outline += " @" + name + "=" + Utf8(attributes->item(i)->getNodeValue());
    }
    if (element.getFirstElementChild())
    {
        outline += " (";
        for (const xercesc::DOMElement* child = element.getFirstElementChild(); child;
             child = child->getNextElementSibling())
            outline += Outline(*child) + (child->getNextElementSibling() ? " " : "");
        outline += ")";
    }
    else if (const std::string text = Utf8(element.getTextContent()); !text.empty())
    {
        outline += "[" + text + "]";
    }
    return outline;
}

// What was written to the stream, without its last space.
inline std::string Line(const std::ostringstream& out)
{
    std::string line = out.str();
    return line.empty() || line.back() != ' ' ? line : line.substr(0, line.size() - 1);
}

// The proximity, temperature and depth of a waypoint extension of any binding.
template <class T> void WaypointNumbers(std::ostream& out, const T& x)
{
    if (x.Proximity())
        out << "Proximity=" << *x.Proximity() << ' ';
    if (x.Temperature())
        out << "Temperature=" << *x.Temperature() << ' ';
    if (x.Depth())
        out << "Depth=" << *x.Depth() << ' ';
}

// The one-entry namespace map that the GPX writer serializes with.
inline xsd::cxx::xml::dom::namespace_infomap<wchar_t> Prefix(const std::string& prefix,
                                                             const std::string& ns)
{
    xsd::cxx::xml::dom::namespace_infomap<wchar_t> map;
    map[Wide(prefix)].name = Wide(ns);
    return map;
}

// The outline of a written document after it went through its text; the root must carry
// the prefix and stand in the namespace.
inline std::string Written(const xercesc::DOMDocument& document, const std::string& prefix,
                           const std::string& ns)
{
    const DomDocument_t again = Reparse(document);
    const xercesc::DOMElement& root = *again->getDocumentElement();
    EXPECT_EQ(Utf8(root.getNamespaceURI()), ns);
    EXPECT_EQ(Utf8(root.getPrefix()), prefix);
    return Outline(root);
}
} // namespace gpxex::test
