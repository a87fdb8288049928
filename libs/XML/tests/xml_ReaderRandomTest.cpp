// Random track documents read by the reader and by libxml2 with the same schema: both must
// accept them and give the same tree of elements, attributes and text.
#include "XML/tests/xml_TestTrack.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Reader.h"
#include "XML/xml_XercesString.h"

#include "GLO/glo_String.h"
#include "WIN/win_CustomResource.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace
{
// The leading letter keeps the text from being empty or blank, as whitespace between elements is
// dropped and could not be compared. Up to 11 pieces follow, among them entity references and a
// two-byte UTF-8 letter that both parsers have to decode alike.
std::string RandomText(std::mt19937& random)
{
    static const char* const pieces[] = {"a", "Z", "7", " ", "&amp;", "&lt;", "\xC3\xA9", "-"};
    std::string text = "t";
    for (std::uint32_t n = random() % 12; n > 0; --n)
        text += pieces[random() % std::size(pieces)];
    return text;
}

std::string RandomTrack(std::uint32_t seed)
{
    // Everything is drawn from this one generator, so within one build a seed gives the same
    // document again.
    std::mt19937 random(seed);
    std::string content = "<name>" + RandomText(random) + "</name>";
    // Gives 0 to 3 segments with 0 to 299 points each, so empty tracks and empty segments occur
    // too.
    for (std::uint32_t s = random() % 4; s > 0; --s)
    {
        content += "<segment>";
        for (std::uint32_t p = random() % 300; p > 0; --p)
        {
            char point[160];
            // Latitudes run from -90 to 89.999999 and longitudes from -180 to 179.999999: a draw
            // of 0 gives the lower end, and the upper limit itself is never reached. The schema
            // refuses a longitude of 180.
            std::snprintf(point, sizeof point, "<point lat=\"%.7f\" lon=\"%.7f\">",
                          static_cast<double>(random() % 180'000'000) / 1e6 - 90,
                          static_cast<double>(random() % 360'000'000) / 1e6 - 180);
            content += point;
            if (random() % 2 == 0)
                content += "<ele>" + std::to_string(random() % 9000) + ".25</ele>";
            // Minutes are drawn from 10 to 59, which keeps them at two digits without padding.
            if (random() % 2 == 0)
                content +=
                    "<time>2012-06-01T12:" + std::to_string(10 + random() % 50) + ":00Z</time>";
            if (random() % 2 == 0)
                content += "<name>" + RandomText(random) + "</name>";
            content += "</point>";
        }
        content += "</segment>";
    }
    return xml::test::Track(content, "creator=\"" + RandomText(random) + "\"");
}

// Elements with their attributes in name order and their text, adjacent text joined; the
// reader drops whitespace between elements.
std::wstring Tree(const xercesc::DOMNode* node)
{
    std::wstring tree = L"<" + xml::XercesToWide(node->getLocalName());
    // Sorted by name, because the order of attributes has no meaning in XML and the two parsers
    // may give it differently.
    std::map<std::wstring, std::wstring> attributes;
    const xercesc::DOMNamedNodeMap* map = node->getAttributes();
    for (XMLSize_t i = 0; map != nullptr && i < map->getLength(); ++i)
        attributes[xml::XercesToWide(map->item(i)->getNodeName())] =
            xml::XercesToWide(map->item(i)->getNodeValue());
    for (const auto& [name, value] : attributes)
        tree += L" " + name + L"=" + value;
    tree += L">";
    for (const xercesc::DOMNode* child = node->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        // A child that is no element adds its value as it stands, so neighbouring text nodes run
        // together and it does not matter how a parser splits them.
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            tree += Tree(child);
        else
            tree += xml::XercesToWide(child->getNodeValue());
    }
    return tree + L"</>";
}

std::wstring Wide(const xmlChar* text)
{
    // libxml2 holds its strings as UTF-8 in unsigned chars whatever the encoding of the document,
    // so a change of pointer type is enough before decoding.
    return glo::FromUtf8(reinterpret_cast<const char*>(text));
}

// Has to write exactly the format of the DOM form above, as the two results are compared as whole
// strings.
std::wstring Tree(const xmlNode* node)
{
    std::wstring tree = L"<" + Wide(node->name);
    std::map<std::wstring, std::wstring> attributes;
    for (const xmlAttr* attribute = node->properties; attribute != nullptr;
         attribute = attribute->next)
    {
        // Gives a newly allocated string with the entities resolved; it is copied into the map and
        // then has to be released with xmlFree.
        xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attribute));
        attributes[Wide(attribute->name)] = Wide(value);
        xmlFree(value);
    }
    // The namespace declaration is an attribute in the DOM.
    if (node->nsDef != nullptr)
        attributes[L"xmlns"] = Wide(node->nsDef->href);
    for (const auto& [name, value] : attributes)
        tree += L" " + name + L"=" + value;
    tree += L">";
    for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    {
        // libxml2 keeps the whitespace between elements as blank text nodes. They are passed over
        // here because the reader drops them.
        if (child->type == XML_ELEMENT_NODE)
            tree += Tree(child);
        else if (child->type == XML_TEXT_NODE && !xmlIsBlankNode(child))
            tree += Wide(child->content);
    }
    return tree + L"</>";
}

// Gives "rejected" when the text is not well-formed or does not fit the schema. A tree begins with
// '<', so this can never equal one and the comparison fails.
std::wstring Libxml2Tree(const std::string& text)
{
    const std::string schema = win::LoadCustomResource(win::ResourceId_t(L"TestTrack.xsd"));
    xmlSchemaParserCtxtPtr schemaParser =
        xmlSchemaNewMemParserCtxt(schema.data(), static_cast<int>(schema.size()));
    xmlSchemaPtr grammar = xmlSchemaParse(schemaParser);
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(grammar);
    xmlDocPtr document =
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "text", nullptr, XML_PARSE_NONET);
    std::wstring tree = L"rejected";
    if (document != nullptr && xmlSchemaValidateDoc(validator, document) == 0)
        tree = Tree(xmlDocGetRootElement(document));
    // Also reached with a null document, which xmlFreeDoc accepts. The validator refers to the
    // grammar and is freed before it.
    xmlFreeDoc(document);
    xmlSchemaFreeValidCtxt(validator);
    xmlSchemaFree(grammar);
    xmlSchemaFreeParserCtxt(schemaParser);
    return tree;
}
} // namespace

TEST(ReaderRandom, GivesTheTreeThatLibxml2Gives)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE(seed);
        const std::string text = RandomTrack(seed);
        xml::IStringStream_t stream(text, xml::test::TrackNamespaces());
        xml::Reader_t reader(stream.InputSource(), stream.Namespaces());
        const std::wstring tree = Tree(reader.Node().Get());
        // Compared inside EXPECT_TRUE so that a failure prints 300 characters and not two whole
        // trees, which may hold up to 897 points each.
        EXPECT_TRUE(tree == Libxml2Tree(text)) << glo::Utf8(tree.substr(0, 300));
    }
}
