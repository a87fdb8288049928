#pragma once
// The non-template part of the binding values of the schema built-in types: reading the
// text of a node and writing a text as a child element or an attribute.

#include "XML/xml_DomElement.h"
#include "XML/xml_XercesFwd.h"
#include "XML/xml_XercesString.h"

#include <string>

namespace xml
{
class SchemaBuiltInBase_t
{
public:
    // Throws DomException_t for a DOM failure met while reading.
    [[noreturn]] static void ConvertException(const xercesc::DOMException& e);

protected:
    // The text of the node's first child; false when the node has no child. The node must not
    // be null; a first child that is neither text nor CDATA throws Exception_t.
    static bool ReadText(const xercesc::DOMNode* node, XercesString_t& text);
    // A new element named name, in parent's namespace and prefix, holding the text; not yet
    // appended to parent.
    static DomElement_t CreateTextElement(DomElement_t& parent, const std::wstring& name,
                                          const XercesString_t& text);
    // Sets the attribute; an "xsi:" name also declares that prefix on the root element.
    static void SetAttribute(DomElement_t& element, const std::wstring& name,
                             const XercesString_t& text);
};
} // namespace xml
