/*
 * Looks up children and attributes of a DOM node by name and tests text against schema patterns.
 * The two element searches share one walk over the direct children, which a callback may end
 * early: one search stops at the first match, the other collects them all. The Required functions
 * wrap the finders and turn a null result into an exception that names the parent and the missing
 * name. Element names are compared with the node's prefix put before them, attribute names as
 * given.
 */
#include "XML/xml_Utilities.h"

#include "XML/xml_DomDocument.h"
#include "XML/xml_Exception.h"
#include "XML/xml_ExceptionConverters.h"
#include "XML/xml_Lib.h"
#include "XML/xml_XercesString.h"

#include "GLO/glo_Assert.h"

#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/regx/RegularExpression.hpp>
#include <xercesc/validators/schema/SchemaSymbols.hpp>

namespace xml
{
namespace
{
// Calls found for each element child named name qualified with the node's prefix, until
// found returns false.
template <class Found_t>
void ForEachElementNamed(const xercesc::DOMNode* node, const std::wstring& name, Found_t found)
{
    glo::Assert(node != nullptr, __FILE__, __LINE__);
    if (!node->hasChildNodes())
        return;
    // The prefix is taken from the node itself: under a:list the name item seeks a:item, and a
    // child b:item is passed over even when b is bound to the same namespace.
    const XercesString_t sought =
        QualifiedName(OptXercesString_t(node->getPrefix()), WideToXerces(name));
    for (xercesc::DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
    {
        // The callback stands last in the condition, so it runs for matching elements only and its
        // false result ends the walk.
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE &&
            sought == child->getNodeName() && !found(child))
            return;
    }
}
} // namespace

xercesc::DOMNode* FindElementByName(const xercesc::DOMNode* node, const std::wstring& name)
{
    xercesc::DOMNode* first = nullptr;
    ForEachElementNamed(node, name,
                        [&](xercesc::DOMNode* child)
                        {
                            first = child;
                            return false;
                        });
    return first;
}

std::vector<xercesc::DOMNode*> FindElementsByName(const xercesc::DOMNode* node,
                                                  const std::wstring& name)
{
    std::vector<xercesc::DOMNode*> all;
    ForEachElementNamed(node, name,
                        [&](xercesc::DOMNode* child)
                        {
                            all.push_back(child);
                            return true;
                        });
    return all;
}

xercesc::DOMNode* FindAttributeByName(const xercesc::DOMNode* node, const std::wstring& name)
{
    glo::Assert(node != nullptr, __FILE__, __LINE__);
    const xercesc::DOMNamedNodeMap* attributes = node->getAttributes();
    // Only an element has an attribute map; for a text or document node the library gives null,
    // which counts as not found.
    if (!attributes)
        return nullptr;
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i)
    {
        xercesc::DOMNode* attribute = attributes->item(i);
        glo::Assert(attribute != nullptr, __FILE__, __LINE__);
        // The prefix is part of the compared name: id does not find x:id.
        if (attribute->getNodeType() == xercesc::DOMNode::ATTRIBUTE_NODE &&
            XercesToWide(attribute->getNodeName()) == name)
            return attribute;
    }
    return nullptr;
}

bool MatchesPattern(const std::wstring& text, const std::wstring& pattern)
{
    // Declared outside the try block, so that it is still alive while the handler reads e.
    const Lib_t lib;
    try
    {
        // The X option selects the XML Schema rules, where the pattern has to cover the whole
        // text: a{2} matches aa but not aaa.
        const xercesc::RegularExpression expression(WideToXerces(pattern).c_str(),
                                                    xercesc::SchemaSymbols::fgRegEx_XOption,
                                                    xercesc::XMLPlatformUtils::fgMemoryManager);
        return expression.matches(WideToXerces(text).c_str(),
                                  xercesc::XMLPlatformUtils::fgMemoryManager);
    }
    catch (const xercesc::XMLException& e)
    {
        // This call has to throw: a return from it would run off the end of a function that owes a
        // bool.
        ConvertXmlException(e, std::wstring());
    }
}

const xercesc::DOMNode* RequiredElement(const xercesc::DOMNode* node, const std::wstring& name)
{
    // The finder checks node for null, before the message below asks it for its name.
    const xercesc::DOMNode* child = FindElementByName(node, name);
    if (child == nullptr)
        throw Exception_t(__FILE__, __LINE__,
                          L"The element " + XercesToWide(node->getNodeName()) + L" has no child " +
                              name + L" in its own prefix");
    return child;
}

const xercesc::DOMNode* RequiredAttribute(const xercesc::DOMNode* node, const std::wstring& name)
{
    const xercesc::DOMNode* attribute = FindAttributeByName(node, name);
    if (attribute == nullptr)
        throw Exception_t(__FILE__, __LINE__,
                          L"The element " + XercesToWide(node->getNodeName()) +
                              L" has no attribute " + name);
    return attribute;
}
} // namespace xml
