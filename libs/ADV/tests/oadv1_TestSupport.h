#pragma once
// Adventure metadata documents for the tests and the fuzz target: documents built from their
// children, reading through the program's namespace table, the written document's outline
// after validation, and every member of a root as text.

#include "ADV/OADV1/oadv1_Adventure.h"

#include "GLO/glo_String.h"
#include "XML/xml_Document.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"
#include "XML/xml_Reader.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace oadv1::test
{
inline std::string Narrow(const xml::XercesString_t& text)
{
    return glo::Utf8(xml::XercesToWide(text));
}

inline std::string Ns()
{
    return Narrow(gXmlNamespace);
}

// The table the package reads its documents with.
inline const xml::Namespaces_t& Table()
{
    static const xml::Namespaces_t table = Namespaces(win::ResourceId_t(L"OrveltAdventurev1.xsd"));
    return table;
}

// The children of the minimal document: the six required elements.
inline const std::string gcMinimal = "<GlobalId>g1</GlobalId><Name>N</Name><Description>D"
                                     "</Description><Activity>Hiking</Activity><Difficulty>2"
                                     "</Difficulty><MainTrackId>T</MainTrackId>";

// A document whose root holds the children, in the default namespace.
inline std::string Document(const std::string& children, const std::string& rootAttributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Adventure xmlns=\"" + Ns() + "\"" +
           rootAttributes + ">" + children + "</Adventure>";
}

// The same document with every element of the text (tags without a prefix) under the prefix.
inline std::string Prefixed(const std::string& document, const std::string& prefix)
{
    std::string text = std::regex_replace(document, std::regex("<(/?)([A-Za-z]+)(?=[\\s/>])"),
                                          "<$1" + prefix + ":$2");
    return std::regex_replace(text, std::regex(" xmlns=\""), " xmlns:" + prefix + "=\"");
}

// Reads the document's bytes as the package reads a metadata document.
inline xml::Document_t Read(const std::wstring& path)
{
    xml::IFileStream_t stream(path, Table());
    xml::Document_t document;
    document.Read(stream);
    return document;
}

inline std::string Written(const xml::Wildcard_t& root)
{
    xml::OStringStream_t stream;
    root.Write(stream);
    return stream.Str();
}

// The element as one line: its qualified name, its attributes sorted by name, then "=" and
// its text, or its element children in brackets. The adventure namespace shows as "NS".
inline std::string Outline(const xercesc::DOMNode* element)
{
    std::string line = Narrow(element->getNodeName());
    std::map<std::string, std::string> attributes;
    if (const xercesc::DOMNamedNodeMap* map = element->getAttributes())
        for (XMLSize_t i = 0; i < map->getLength(); ++i)
            attributes[Narrow(map->item(i)->getNodeName())] = Narrow(map->item(i)->getNodeValue());
    if (!attributes.empty())
    {
        line += "(";
        for (const auto& [name, value] : attributes)
            line += (line.back() == '(' ? "" : " ") + name + "=" +
                    (value == Ns() ? std::string("NS") : value);
        line += ")";
    }
    std::string children;
    bool elements = false;
    for (const xercesc::DOMNode* child = element->getFirstChild(); child;
         child = child->getNextSibling())
    {
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
        {
            children += (elements ? " " : "") + Outline(child);
            elements = true;
        }
        else if (!elements)
            children += Narrow(child->getNodeValue());
    }
    if (elements)
        return line + "[" + children + "]";
    return children.empty() ? line : line + "=" + children;
}

// The outline of a written document, which must be valid against the schema.
inline std::string ValidOutline(const std::string& bytes)
{
    xml::IStringStream_t stream(bytes, Table());
    xml::Reader_t reader(stream.InputSource(), Table());
    return Outline(reader.Node().Get());
}

// Every member of the root and of its elements as text, known or not.
class Dump_t
{
public:
    explicit Dump_t(const Adventure_t& a)
    {
        Value("GlobalId", a.GlobalId());
        Value("ServerId", a.ServerId());
        Value("Name", a.Name());
        for (const Item_t& item : a.Item())
        {
            Value("Item.DataType", item.DataType());
            Value("Item.Location", item.Location());
            Extensions(item.Extensions());
        }
        Value("Author", a.Author());
        Value("AuthorDisplayName", a.AuthorDisplayName());
        Value("Description", a.Description());
        if (a.StartPosition().IsKnown())
        {
            Value("Lat", a.StartPosition().Value().Lat());
            Value("Lon", a.StartPosition().Value().Lon());
            Extensions(a.StartPosition().Value().Extensions());
        }
        Value("Activity", a.Activity());
        Value("Distance", a.Distance());
        Value("Duration", a.Duration());
        Value("Ascent", a.Ascent());
        Value("Descent", a.Descent());
        Value("Difficulty", a.Difficulty());
        Value("Rating", a.Rating());
        Value("NumRatings", a.NumRatings());
        Value("MainTrackId", a.MainTrackId());
        if (a.Tags().IsKnown())
        {
            mText << "Tags:";
            for (const String_t& tag : a.Tags().Value().Tag())
                Value("Tag", tag);
            Extensions(a.Tags().Value().Extensions());
        }
        Value("DeviceName", a.DeviceName());
        if (a.WaypointOrder().IsKnown())
        {
            mText << "Order:";
            for (const Waypoint_t& waypoint : a.WaypointOrder().Value().Waypoints())
            {
                Value("ID", waypoint.ID());
                Value("DistanceFromOrigin", waypoint.DistanceFromOrigin());
                Value("WptType", waypoint.WptType());
                Extensions(waypoint.Extensions());
            }
            Extensions(a.WaypointOrder().Value().Extensions());
        }
        if (a.CoverPhoto().IsKnown())
        {
            Value("Cover.ID", a.CoverPhoto().Value().ID());
            Value("Cover.FileName", a.CoverPhoto().Value().FileName());
            Extensions(a.CoverPhoto().Value().Extensions());
        }
        for (const Comment_t& comment : a.Comment())
        {
            Value("Reviewer", comment.Reviewer());
            Value("TimeStamp", comment.TimeStamp());
            Value("Title", comment.Title());
            Value("Text", comment.Text());
            Value("URL", comment.URL());
            Extensions(comment.Extensions());
        }
        Value("DatePosted", a.DatePosted());
        Extensions(a.Extensions());
    }

    std::string Str() const { return mText.str(); }

private:
    void Value(const char* name, const String_t& value)
    {
        mText << name << "=" << glo::Utf8(value.Value()) << ";";
    }
    template <class Converter>
    void Value(const char* name, const xml::SchemaBuiltIn_t<Converter>& v)
    {
        mText << name << "=" << Narrow(Converter::DataToText(v.Value())) << ";";
    }
    template <class T> void Value(const char* name, const xml::Optional_t<T>& value)
    {
        if (value.IsKnown())
            Value(name, value.Value());
        else
            mText << name << " unknown;";
    }
    // The extension elements by local name; placeholders give an empty name.
    void Extensions(const xml::Optional_t<Extensions_t>& extensions)
    {
        if (!extensions.IsKnown())
            return;
        mText << "Extensions[";
        for (const xml::WildcardPtr_t& element : extensions.Value().Wildcards().Elements())
        {
            mText << Narrow(element->LocalName()) << ";";
            if (const auto* adventure = dynamic_cast<const Adventure_t*>(element.Get()))
                mText << Dump_t(*adventure).Str();
        }
        mText << "]";
    }

    std::ostringstream mText;
};

inline std::string Dump(const Adventure_t& adventure)
{
    return Dump_t(adventure).Str();
}
} // namespace oadv1::test
