/*
 * Checks typed values in both directions: built from the text of a parsed element or directly by
 * the program, and written back as elements and attributes of a DOM document. Reading goes through
 * a small holder that keeps stream and reader together, writing through a helper that serializes
 * the document for comparison as text. Optional and repeated values run through the same calls, so
 * absence and order are covered too.
 */
#include "XML/xml_SchemaBuiltIn.h"

#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Optional.h"
#include "XML/xml_Reader.h"
#include "XML/xml_Vector.h"
#include "XML/xml_Writer.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOMElement.hpp>

namespace xml
{
namespace
{
// The root element of a parsed document, checked for being well formed only.
class Parsed_t
{
public:
    explicit Parsed_t(const std::string& text)
        : mStream(text, Namespaces_t()), mReader(mStream.InputSource(), Namespaces_t())
    {
    }
    const xercesc::DOMElement* Root() { return mReader.Node().Get(); }
    IStream_t& Stream() { return mStream; }

private:
    // Must stay declared before mReader: members are initialised in this order, and the reader is
    // built from the input source of this stream.
    IStringStream_t mStream;
    Reader_t mReader;
};

std::string Written(const DomDocument_t& document)
{
    OStringStream_t stream;
    Writer_t().Write(stream, document);
    const std::string text = stream.Str();
    // Drops the first line, which holds the XML declaration. Without any line break find gives
    // npos, and npos + 1 wraps to 0, so the whole text would be kept.
    return text.substr(text.find('\n') + 1);
}
} // namespace

TEST(SchemaBuiltInTest, ReadsElementTexts)
{
    {
        Parsed_t parsed("<n> 42 </n>");
        EXPECT_EQ(SchemaBuiltIn_t<unsignedIntConverter_t>(parsed.Root(), parsed.Stream()).Value(),
                  42u);
    }
    {
        // An empty element is not an error for these two types: the number becomes 0 and the
        // string becomes empty.
        Parsed_t parsed("<n/>");
        EXPECT_EQ(SchemaBuiltIn_t<unsignedIntConverter_t>(parsed.Root(), parsed.Stream()).Value(),
                  0u);
        EXPECT_EQ(SchemaBuiltIn_t<stringConverter_t>(parsed.Root(), parsed.Stream()).Value(), L"");
    }
    {
        Parsed_t parsed("<s><![CDATA[a<b]]></s>");
        EXPECT_EQ(SchemaBuiltIn_t<stringConverter_t>(parsed.Root(), parsed.Stream()).Value(),
                  L"a<b");
    }
    {
        Parsed_t parsed("<b>true</b>");
        EXPECT_TRUE(SchemaBuiltIn_t<booleanConverter_t>(parsed.Root(), parsed.Stream()).Value());
    }
}

TEST(SchemaBuiltInTest, RejectsContentThatIsNotAValue)
{
    {
        // The child element alone makes this fail, although the text 5 beside it would be a valid
        // number.
        Parsed_t parsed("<n><x/>5</n>");
        EXPECT_THROW((SchemaBuiltIn_t<unsignedIntConverter_t>(parsed.Root(), parsed.Stream())),
                     Exception_t);
    }
    {
        Parsed_t parsed("<t>yesterday</t>");
        EXPECT_THROW((SchemaBuiltIn_t<dateTimeConverter_t>(parsed.Root(), parsed.Stream())),
                     Exception_t);
    }
    {
        // QUJD is already a complete group of four characters, so the extra = has nothing to pad.
        Parsed_t parsed("<d>QUJD=</d>");
        EXPECT_THROW((SchemaBuiltIn_t<base64BinaryConverter_t>(parsed.Root(), parsed.Stream())),
                     Exception_t);
    }
    EXPECT_THROW(SchemaBuiltIn_t<positiveIntegerConverter_t>(0u), glo::Exception_t);
}

TEST(SchemaBuiltInTest, ValuesFromTheProgram)
{
    EXPECT_DOUBLE_EQ(SchemaBuiltIn_t<decimalConverter_t>(std::wstring(L"-1.25")).Value(), -1.25);
    // A text that is a prefix of another one sorts before it.
    EXPECT_TRUE(SchemaBuiltIn_t<stringConverter_t>(L"ab").LessThan(
        SchemaBuiltIn_t<stringConverter_t>(L"abc")));
    EXPECT_FALSE(SchemaBuiltIn_t<decimalConverter_t>(2.0).LessThan(
        SchemaBuiltIn_t<decimalConverter_t>(1.0)));
    const float f = SchemaBuiltIn_t<floatConverter_t>(1.5f);
    EXPECT_EQ(f, 1.5f);
    // The expected literal is split before the last letter because \x9F would otherwise take the e
    // as a further hex digit.
    EXPECT_EQ(NString(SchemaBuiltIn_t<stringConverter_t>(L"Grüße"), win::gcEncodingUtf8),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
}

TEST(SchemaBuiltInTest, WritesElementsAndAttributes)
{
    DomDocument_t document(XercesString_t(u"urn:test"), XercesString_t(u"t"), u"root");
    DomElement_t root = document.RootElement();
    SchemaBuiltIn_t<unsignedIntConverter_t>(7u).MakeAttributeNode(root, L"count");
    // Nothing here declares the xsi prefix; its xmlns:xsi declaration is still expected in the
    // output, ahead of the attribute that uses it.
    SchemaBuiltIn_t<stringConverter_t>(L"a.xsd").MakeAttributeNode(
        root, L"xsi:noNamespaceSchemaLocation");
    // Unset optionals must leave no trace, so the name absent does not occur in the expected text,
    // neither as element nor as attribute.
    Optional_t<SchemaBuiltIn_t<stringConverter_t>>().AttachNodeTree(root, L"absent");
    Optional_t<SchemaBuiltIn_t<stringConverter_t>>().MakeAttributeNode(root, L"absent");
    Optional_t<SchemaBuiltIn_t<booleanConverter_t>>(SchemaBuiltIn_t<booleanConverter_t>(true))
        .AttachNodeTree(root, L"flag");
    using String_t = SchemaBuiltIn_t<stringConverter_t>;
    Vector_t<String_t>{String_t(L"x"), String_t(L"y"), String_t(L"z")}.AttachNodeTrees(root,
                                                                                       L"item");
    // Elements take the t prefix of the root, while the plain attribute count stays without one.
    // The vector gives one item element per entry, in its own order.
    EXPECT_EQ(Written(document), "<t:root xmlns:t=\"urn:test\" count=\"7\" "
                                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                 "xsi:noNamespaceSchemaLocation=\"a.xsd\">\n\n"
                                 "  <t:flag>true</t:flag>\n\n"
                                 "  <t:item>x</t:item>\n\n"
                                 "  <t:item>y</t:item>\n\n"
                                 "  <t:item>z</t:item>\n\n"
                                 "</t:root>\n");
}

TEST(SchemaBuiltInTest, OptionalReadsAbsentAndPresentNodes)
{
    Parsed_t parsed("<s>v</s>");
    const Optional_t<SchemaBuiltIn_t<stringConverter_t>> absent(nullptr, parsed.Stream());
    const Optional_t<SchemaBuiltIn_t<stringConverter_t>> present(parsed.Root(), parsed.Stream());
    EXPECT_FALSE(absent.IsKnown());
    ASSERT_TRUE(present.IsKnown());
    EXPECT_EQ(present.Value().Value(), L"v");
    Optional_t<SchemaBuiltIn_t<stringConverter_t>> copy;
    // The copy is first filled and then overwritten with an unknown value, which has to clear what
    // it held.
    copy = present;
    copy = absent;
    EXPECT_FALSE(copy.IsKnown());
}
} // namespace xml
