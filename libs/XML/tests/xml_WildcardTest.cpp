/*
 * Checks that XML elements are turned into binding objects and written back as text. A namespace
 * table leads from a namespace URI and a local name to a factory. Reading a stream with that table
 * builds a Track_t for the root, which reads its own extensions, and there a Speed_t or an
 * UnknownWildcard_t appears depending on whether a factory matches. Writing goes the other way:
 * AttachChildNodes adds the parts to a DOM element, and the tests compare or search the resulting
 * string.
 */
#include "XML/xml_Document.h"
#include "XML/xml_DomDocument.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Optional.h"
#include "XML/xml_SchemaBuiltIn.h"
#include "XML/xml_Wildcards.h"

#include "XML/tests/xml_TestTrack.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>

namespace xml
{
namespace
{
const XercesString_t gcSpeedNamespace = u"http://orvelt.example/xml/test/speed";

// The first child element with this local name, or null.
const xercesc::DOMElement* Child(const xercesc::DOMNode* node, const XercesString_t& localName)
{
    for (const xercesc::DOMNode* child = node->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE &&
            localName == child->getLocalName())
            return static_cast<const xercesc::DOMElement*>(child);
    return nullptr;
}

// The attribute node with this name, or null when there is none. The cast is unchecked, so the
// node must be an element.
const xercesc::DOMNode* Attribute(const xercesc::DOMNode* node, const XercesString_t& name)
{
    return static_cast<const xercesc::DOMElement*>(node)->getAttributeNode(name.c_str());
}

// <sp:speed unit="..."><sp:value>decimal</sp:value></sp:speed>, an extension element.
class Speed_t : public Wildcard_t
{
public:
    Speed_t(const xercesc::DOMNode* node, IStream_t& stream)
        : Wildcard_t(node), mUnit(Attribute(node, u"unit"), stream),
          mValue(Child(node, u"value"), stream)
    {
    }
    Speed_t(const std::wstring& unit, double value, const OptXercesString_t& schemaLocation)
        : Wildcard_t(gcSpeedNamespace, schemaLocation, XercesString_t(u"sp")), mUnit(unit),
          mValue(value)
    {
    }
    XercesString_t LocalName() const override { return u"speed"; }
    void AttachChildNodes(DomElement_t& element) const override
    {
        mUnit.MakeAttributeNode(element, L"unit");
        // Only the local name is given here; the round trip below expects the element's prefix on
        // it, as in sp:value.
        mValue.AttachNodeTree(element, L"value");
    }
    double Value() const { return mValue; }

private:
    SchemaBuiltIn_t<stringConverter_t> mUnit;
    SchemaBuiltIn_t<decimalConverter_t> mValue;
};

// <track creator="..."><name/>?<extensions>...</extensions>?</track>, the root.
class Track_t : public Wildcard_t
{
public:
    Track_t(const xercesc::DOMNode* node, IStream_t& stream)
        : Wildcard_t(node), mCreator(Attribute(node, u"creator"), stream),
          mName(Child(node, u"name"), stream)
    {
        if (const xercesc::DOMNode* extensions = Child(node, u"extensions"))
            mExtensions = Wildcards_t(extensions, stream);
    }
    // For writing: the prefix is absent, so the track declares its namespace as the default one,
    // and mName stays absent too.
    Track_t(const std::wstring& creator, const Wildcards_t& extensions,
            const OptXercesString_t& schemaLocation)
        : Wildcard_t(test::gcTrackNamespace, schemaLocation, OptXercesString_t()),
          mCreator(creator), mExtensions(extensions)
    {
    }
    XercesString_t LocalName() const override { return u"track"; }
    void AttachChildNodes(DomElement_t& element) const override
    {
        mCreator.MakeAttributeNode(element, L"creator");
        mName.AttachNodeTree(element, L"name");
        // An empty list ends here, so an empty extensions element that was read is not written
        // back.
        if (mExtensions.Elements().empty())
            return;
        // The temporary DomDocument_t is only a view, so its end does not release the document
        // that the new element belongs to. Taking namespace and prefix from the track keeps
        // extensions in the track's namespace.
        DomElement_t extensions = DomDocument_t(element).CreateElementNS(
            element.Namespace(), element.Prefix(), u"extensions");
        element.AppendChild(extensions);
        mExtensions.MakeWildcardNodes(extensions);
    }
    const Optional_t<SchemaBuiltIn_t<stringConverter_t>>& Name() const { return mName; }
    const Wildcards_t& Extensions() const { return mExtensions; }

private:
    SchemaBuiltIn_t<stringConverter_t> mCreator;
    Optional_t<SchemaBuiltIn_t<stringConverter_t>> mName;
    Wildcards_t mExtensions;
};

Namespaces_t BindingNamespaces()
{
    // Starts from the shared table; for the track only the factory is set, so a schema already in
    // its entry is kept.
    Namespaces_t namespaces = test::TrackNamespaces();
    namespaces[test::gcTrackNamespace].factories[u"track"] =
        glo::SmartPtr_t<WildcardFactoryBase_t>(new WildcardFactory_t<Track_t>());
    namespaces[gcSpeedNamespace].schema = win::ResourceId_t(L"TestTrackExtension.xsd");
    namespaces[gcSpeedNamespace].factories[u"speed"] =
        glo::SmartPtr_t<WildcardFactoryBase_t>(new WildcardFactory_t<Speed_t>());
    return namespaces;
}

// An unknown element stands between two speeds, so lost or reordered elements show up at the
// indexes the test checks.
const std::string gcExtendedTrack =
    test::Track("<name>Morning</name>\n"
                "<extensions>\n"
                "<sp:speed xmlns:sp=\"http://orvelt.example/xml/test/speed\" "
                "unit=\"kmh\"><sp:value>12.5</sp:value></sp:speed>\n"
                "<o:mood xmlns:o=\"urn:test:other\">calm</o:mood>\n"
                "<sp:speed xmlns:sp=\"http://orvelt.example/xml/test/speed\" "
                "unit=\"ms\"><sp:value>3</sp:value></sp:speed>\n"
                "</extensions>\n");

std::string Written(const Wildcard_t& element)
{
    OStringStream_t stream;
    element.Write(stream);
    return stream.Str();
}
} // namespace

TEST(WildcardTest, ReadsKnownAndUnknownExtensionsAndWritesTheKnownBack)
{
    IStringStream_t stream(gcExtendedTrack, BindingNamespaces());
    Document_t document;
    document.Read(stream);
    // The references taken here and below lead into the root object that document holds, so
    // document has to outlive them.
    const Track_t& track = document.Get<Track_t>();
    ASSERT_TRUE(track.Name().IsKnown());
    EXPECT_EQ(track.Name().Value().Value(), L"Morning");
    EXPECT_EQ(document.Encoding().Value(), win::gcEncodingUtf8);

    const std::vector<WildcardPtr_t>& extensions = track.Extensions().Elements();
    ASSERT_EQ(extensions.size(), 3u);
    EXPECT_DOUBLE_EQ(extensions[0].Make<Speed_t>().Value(), 12.5);
    const auto* unknown = dynamic_cast<const UnknownWildcard_t*>(extensions[1].Get());
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->Namespace().Value(), u"urn:test:other");
    EXPECT_EQ(unknown->Prefix().Value(), u"o");
    EXPECT_DOUBLE_EQ(extensions[2].Make<Speed_t>().Value(), 3.0);
    EXPECT_THROW(extensions[1].Make<Speed_t>(), std::bad_cast);

    // The unknown mood element is dropped on writing. Decimals come out with seven places, so 12.5
    // is written as 12.5000000 and the text differs from the input.
    EXPECT_EQ(Written(*document.Root()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
              "<track xmlns=\"http://orvelt.example/xml/test/track\" creator=\"test\">\n\n"
              "  <name>Morning</name>\n\n"
              "  <extensions>\n"
              "    <sp:speed xmlns:sp=\"http://orvelt.example/xml/test/speed\" unit=\"kmh\">\n"
              "      <sp:value>12.5000000</sp:value>\n"
              "    </sp:speed>\n"
              "    <sp:speed xmlns:sp=\"http://orvelt.example/xml/test/speed\" unit=\"ms\">\n"
              "      <sp:value>3.0000000</sp:value>\n"
              "    </sp:speed>\n"
              "  </extensions>\n\n"
              "</track>\n");
}

TEST(WildcardTest, WithoutFactoriesEveryElementIsUnknown)
{
    // The empty table names neither schema nor factory. Reading still succeeds with an unknown
    // root; only asking for the class fails.
    IStringStream_t stream(gcExtendedTrack, Namespaces_t());
    Document_t document;
    document.Read(stream);
    EXPECT_NE(dynamic_cast<const UnknownWildcard_t*>(document.Root().Get()), nullptr);
    EXPECT_THROW(document.Get<Track_t>(), std::bad_cast);
}

TEST(WildcardTest, NameWithoutFactoryIsUnknown)
{
    Namespaces_t namespaces = BindingNamespaces();
    // The speed schema stays in the table and the track keeps its factory, so the root is still a
    // Track_t while its three extensions fall back to unknown.
    namespaces[gcSpeedNamespace].factories.clear();
    IStringStream_t stream(gcExtendedTrack, namespaces);
    Document_t document;
    document.Read(stream);
    for (const WildcardPtr_t& extension : document.Get<Track_t>().Extensions().Elements())
        EXPECT_NE(dynamic_cast<const UnknownWildcard_t*>(extension.Get()), nullptr);
}

TEST(WildcardTest, InvalidDocumentFailsToRead)
{
    // The speed is well formed but has neither unit nor value, so the refusal has to come from
    // checking content, not syntax.
    IStringStream_t stream(
        test::Track("<extensions><sp:speed xmlns:sp=\"http://orvelt.example/xml/test/speed\"/>"
                    "</extensions>\n"),
        BindingNamespaces());
    EXPECT_THROW(Document_t().Read(stream), ParseException_t);
}

TEST(WildcardTest, SchemaLocationsOfNestedElementsGoToTheRoot)
{
    const Wildcards_t extensions(
        {WildcardPtr_t(new Speed_t(L"kmh", 1, XercesString_t(u"speed.xsd")))});
    const std::string text = Written(Track_t(L"me", extensions, XercesString_t(u"track.xsd")));
    // One attribute on the root carries both pairs of namespace and file, the nested speed's pair
    // included. The search runs up to the closing bracket, so a further attribute on the tag would
    // make it fail.
    EXPECT_NE(text.find("<track xmlns=\"http://orvelt.example/xml/test/track\" creator=\"me\" "
                        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                        "xsi:schemaLocation=\"http://orvelt.example/xml/test/speed speed.xsd "
                        "http://orvelt.example/xml/test/track track.xsd\">"),
              std::string::npos)
        << text;
}

TEST(WildcardTest, NoSchemaLocationWritesNoSchemaInstanceDeclaration)
{
    // Neither location nor name is given; both are absent rather than empty, and so leave no trace
    // in the text.
    const std::string text = Written(Track_t(L"me", Wildcards_t(), OptXercesString_t()));
    EXPECT_EQ(text.find("xmlns:xsi"), std::string::npos);
    EXPECT_EQ(text.find("<name"), std::string::npos);
}
} // namespace xml
