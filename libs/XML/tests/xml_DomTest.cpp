/*
 * Exercises the DOM wrappers on small documents: who owns a document, how a root is replaced, how
 * elements, attributes and text are found, and how schema locations are written. Input is parsed
 * from a literal through Parsed_t, which keeps the stream and the reader together, or built
 * directly in a DomDocument_t. The lookups give raw pointers into the parsed document, so the
 * Parsed_t has to outlive them.
 */
#include "XML/xml_DomDocument.h"

#include "XML/xml_Element.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_LSParser.h"
#include "XML/xml_Reader.h"
#include "XML/xml_SchemaLocations.h"
#include "XML/xml_Text.h"
#include "XML/xml_Utilities.h"

#include "XML/tests/xml_TestTrack.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <gtest/gtest.h>

namespace
{
// The document element of a text read without a schema.
class Parsed_t
{
public:
    // The empty table goes to both the stream and the reader, so no schema applies and the text
    // has only to be well-formed. Malformed text throws out of this constructor.
    explicit Parsed_t(const std::string& text)
        : mStream(text, xml::Namespaces_t()), mReader(mStream.InputSource(), xml::Namespaces_t())
    {
    }
    xml::Reader_t& Reader() { return mReader; }
    xercesc::DOMElement* Root() { return mReader.Node().Get(); }

private:
    // Declared before mReader because members are built in this order, and the reader's
    // constructor already takes its input source from the stream.
    xml::IStringStream_t mStream;
    xml::Reader_t mReader;
};

// Writes its value as a child element named after the call.
class Number_t : public xml::Element_t
{
public:
    void AttachChildNodes(xml::DomElement_t& element) const override
    {
        // A view of the element's own document: the DOM lets a node be appended only within the
        // document that created it. The view leaves that document alive when it goes out of scope.
        xml::DomDocument_t document(element);
        element.AppendChild(document.CreateTextNode(u"42"));
    }
};
} // namespace

TEST(DomDocument, OwnsOrViewsItsDocument)
{
    xml::DomDocument_t owner(u"urn:a", u"a", u"root");
    xml::DomElement_t root = owner.RootElement();
    EXPECT_EQ(root.NodeName(), u"a:root");
    EXPECT_EQ(root.Namespace().Value(), u"urn:a");

    // Built from an element, the wrapper only views the document: it has no ownership to give
    // away, so Release returns null and the view stays initialized.
    xml::DomDocument_t view(root);
    EXPECT_TRUE(view.IsInitialized());
    EXPECT_EQ(view.Release(), nullptr);
    EXPECT_TRUE(view.IsInitialized());

    // The owner gives up its document and is empty afterwards. root stays usable, as only the
    // owner has changed and not the document.
    xercesc::DOMDocument* taken = owner.Release();
    EXPECT_EQ(taken, root.GetOwnerDocument());
    EXPECT_FALSE(owner.IsInitialized());

    xml::DomDocument_t adopter;
    EXPECT_FALSE(adopter.IsInitialized());
    adopter.Reset(taken);
    // Resetting to null empties the adopter again; taken and root count as dangling from here on.
    adopter.Reset(nullptr);
    EXPECT_FALSE(adopter.IsInitialized());
    adopter.Reset(
        xml::DomDocument_t(xml::OptXercesString_t(), xml::OptXercesString_t(), u"plain").Release());
    EXPECT_FALSE(adopter.RootElement().Namespace().IsKnown());
    EXPECT_FALSE(adopter.RootElement().Prefix().IsKnown());
}

TEST(DomDocument, OwnsTheDocumentTheParserHandsOver)
{
    xml::IStringStream_t stream("<a:r xmlns:a=\"urn:a\"/>", xml::Namespaces_t());
    xml::LSParser_t parser;
    // With namespaces on, the parser binds the prefix a to urn:a instead of taking a:r as a plain
    // name.
    parser.SetDoNamespaces(true);
    xml::DocumentPtr_t parsed = parser.Parse(stream.InputSource());
    xercesc::DOMDocument* const document = parsed.get();
    ASSERT_NE(document, nullptr);

    xml::DomDocument_t holder(std::move(parsed));
    EXPECT_EQ(parsed.get(), nullptr);
    EXPECT_EQ(holder.RootElement().NodeName(), u"a:r");
    // The pointer is the very one the parser made. Release leaves it without an owner, so freed
    // takes it over and destroys it at the end of the test.
    EXPECT_EQ(holder.Release(), document);
    const xml::DocumentPtr_t freed(document);
}

TEST(DomDocument, RefusesABadNameWithTheRuntimesException)
{
    // A name may not contain a space. The library's own DOM exception has to arrive as
    // xml::DomException_t, here from the constructor and below from CreateElement.
    EXPECT_THROW(xml::DomDocument_t(u"urn:a", xml::OptXercesString_t(), u"not a name"),
                 xml::DomException_t);
    xml::DomDocument_t document(xml::OptXercesString_t(), xml::OptXercesString_t(), u"root");
    EXPECT_THROW(document.CreateElement(xml::OptXercesString_t(), u"<bad>"), xml::DomException_t);
}

TEST(DomDocument, ReplacesTheRootWithACopy)
{
    Parsed_t parsed("<g:trip xmlns:g=\"urn:g\"><g:leg>one</g:leg></g:trip>");
    // Both starting states are tried: a wrapper with no document at all, and one whose root x:old
    // has to give way.
    for (const bool empty : {true, false})
    {
        SCOPED_TRACE(empty ? "empty document" : "document with a root");
        xml::DomDocument_t document;
        if (!empty)
            document.Reset(xml::DomDocument_t(u"urn:x", u"x", u"old").Release());
        document.ReplaceRoot(parsed.Root());
        const xml::DomElement_t root = document.RootElement();
        EXPECT_EQ(root.NodeName(), u"g:trip");
        // The new root is a separate node, since a DOM node belongs to one document and parsed
        // keeps its own.
        EXPECT_NE(root.Get(), parsed.Root());
        EXPECT_EQ(xml::test::TextOf(xml::FindElementByName(root.Get(), L"leg")), L"one");
    }
}

TEST(DomDocument, NamesTheDeclaredEncodingOnlyForKnownSpellings)
{
    // The spelling of the name counts: "UTF-8" gives code page 65001, while "utf-8" gives no
    // encoding, just like a missing declaration. ISO-8859-1 is expected as code page 1252.
    const struct
    {
        std::string declaration;
        std::uint16_t codePage; // 0: absent
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 65001},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0},
        {"<?xml version=\"1.0\"?>", 0},
        {"", 0},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 1252},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?>", 20127},
    };
    for (const auto& c : cases)
    {
        Parsed_t parsed(c.declaration + "<a/>");
        const glo::Optional_t<win::StringEncoding_t> encoding = parsed.Reader().Encoding();
        EXPECT_EQ(encoding.IsKnown(), c.codePage != 0) << c.declaration;
        if (encoding.IsKnown())
        {
            EXPECT_EQ(encoding.Value(), win::EncodingOfWindowsCodePage(c.codePage))
                << c.declaration;
        }
    }
}

TEST(DomElement, AddsAttributesOnceAndCarriesUserData)
{
    xml::DomDocument_t document(xml::OptXercesString_t(), xml::OptXercesString_t(), u"root");
    xml::DomElement_t root = document.RootElement();
    EXPECT_FALSE(root.HasAttributeWithName(L"id"));
    // Adding the same name and value twice is accepted. The value lies above U+FFFF and so takes
    // two UTF-16 units inside the library; reading it back checks the conversion in both
    // directions.
    root.AddAttribute(L"id", L"\U0001F6B2");
    root.AddAttribute(L"id", L"\U0001F6B2");
    EXPECT_EQ(root.GetAttributeWithName(L"id"), L"\U0001F6B2");

    int data = 7;
    // The element keeps the address and not a copy, so data has to live as long as it may be asked
    // for.
    root.UserData(L"key", &data);
    EXPECT_EQ(&root.UserData<int>(L"key"), &data);

    Number_t().AttachNodeTree(root, L"count");
    EXPECT_EQ(xml::test::TextOf(xml::FindElementByName(root.Get(), L"count")), L"42");
}

TEST(Utilities, FindChildrenByTheNameQualifiedWithTheParentsPrefix)
{
    Parsed_t parsed("<g:r xmlns:g=\"urn:g\" g:id=\"1\" "
                    "id=\"2\"><a>plain</a><g:a>first</g:a><!--c--><g:a>second</g:a>"
                    "<g:b/></g:r>");
    // The parent's prefix g is put before the name asked for: "a" finds the first g:a and passes
    // over the plain a that stands before it.
    EXPECT_EQ(xml::test::TextOf(xml::FindElementByName(parsed.Root(), L"a")), L"first");
    const std::vector<xercesc::DOMNode*> all = xml::FindElementsByName(parsed.Root(), L"a");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(xml::test::TextOf(all[1]), L"second");
    // The text c occurs only as a comment, which is no element, so the result is null.
    EXPECT_EQ(xml::FindElementByName(parsed.Root(), L"c"), nullptr);
    EXPECT_TRUE(xml::FindElementsByName(xml::FindElementByName(parsed.Root(), L"b"), L"a").empty());

    // Under a parent without a prefix the reverse holds: the unprefixed a is found although g:a
    // comes first.
    Parsed_t plain("<r><g:a xmlns:g=\"urn:g\">prefixed</g:a><a>plain</a></r>");
    EXPECT_EQ(xml::test::TextOf(xml::FindElementByName(plain.Root(), L"a")), L"plain");

    // Attributes are looked up by their name as written, with no prefix added from the parent, so
    // g:id and id stay two different attributes.
    EXPECT_NE(xml::FindAttributeByName(parsed.Root(), L"g:id"), nullptr);
    EXPECT_EQ(xml::test::TextOf(xml::FindAttributeByName(parsed.Root(), L"id")), L"2");
    EXPECT_EQ(xml::FindAttributeByName(parsed.Root(), L"other"), nullptr);
}

TEST(Utilities, MatchesTheWholeTextAgainstASchemaPattern)
{
    // A pattern has to cover the whole text, unlike in a search: "abcd" and "xabc" both contain a
    // match for [a-c]+ and still fail. In the last case one character made of two UTF-16 units
    // matches a single dot.
    const struct
    {
        std::wstring text;
        std::wstring pattern;
        bool matches;
    } cases[] = {
        {L"abc", L"[a-c]+", true},
        {L"abcd", L"[a-c]+", false},
        {L"", L"[a-c]*", true},
        {L"xabc", L"[a-c]+", false},
        {L"12-34", L"\\d{2}-\\d{2}", true},
        {L"\U0001F6B2", L".", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xml::MatchesPattern(c.text, c.pattern), c.matches) << c.pattern;
    // A malformed pattern, here with an unclosed class, throws instead of counting as no match.
    EXPECT_THROW(xml::MatchesPattern(L"a", L"[a-"), xml::Exception_t);
}

TEST(Text, KeepsTextAndCdataFragmentsAndWritesThemAsText)
{
    Parsed_t parsed("<r>one<![CDATA[<two>]]><x/>three</r>");
    const xml::Text_t text(parsed.Root());
    // The CDATA section is a fragment of its own with its markup characters taken literally. The
    // element x adds nothing and only separates the text around it.
    EXPECT_EQ(text.Fragments(), (std::vector<xml::XercesString_t>{u"one", u"<two>", u"three"}));

    xml::DomDocument_t document(xml::OptXercesString_t(), xml::OptXercesString_t(), u"copy");
    xml::DomElement_t copy = document.RootElement();
    text.MakeTextNodes(copy);
    EXPECT_EQ(xml::test::TextOf(copy.Get()), L"one<two>three");
    // The second node came from the CDATA section but is written as a plain text node, so that
    // origin is lost in the copy.
    EXPECT_EQ(copy.Get()->getFirstChild()->getNextSibling()->getNodeType(),
              xercesc::DOMNode::TEXT_NODE);
}

TEST(SchemaLocations, NamesEachNamespaceOnceInUriOrder)
{
    xml::DomDocument_t document(u"urn:b", xml::OptXercesString_t(), u"root");
    xml::DomElement_t root = document.RootElement();
    // An entry with a namespace but no location writes nothing, not even the xsi declaration.
    xml::SchemaLocations_t none;
    none.Add(u"urn:b", xml::OptXercesString_t());
    none.AddLocationsToElement(root);
    EXPECT_FALSE(root.HasAttributeWithName(L"xmlns:xsi"));

    // urn:b is added twice and the later location wins. urn:a is added after it and still comes
    // first, as the pairs are sorted by URI. The entry without a namespace goes into an attribute
    // of its own.
    xml::SchemaLocations_t locations;
    locations.Add(u"urn:b", u"http://orvelt.example/old.xsd");
    locations.Add(u"urn:b", u"http://orvelt.example/b.xsd");
    locations.Add(u"urn:a", u"http://orvelt.example/a.xsd");
    locations.Add(xml::OptXercesString_t(), u"plain.xsd");
    locations.AddLocationsToElement(root);
    EXPECT_EQ(root.GetAttributeWithName(L"xmlns:xsi"),
              L"http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_EQ(root.GetAttributeWithName(L"xsi:schemaLocation"),
              L"urn:a http://orvelt.example/a.xsd urn:b http://orvelt.example/b.xsd");
    EXPECT_EQ(root.GetAttributeWithName(L"xsi:noNamespaceSchemaLocation"), L"plain.xsd");
}
