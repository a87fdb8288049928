#pragma once
// Finding children and attributes by name, and schema pattern matching.

#include "XML/xml_XercesFwd.h"

#include <string>
#include <vector>

namespace xml
{
// The first element child whose qualified name is name qualified with the node's own
// prefix; null when there is none. The node must not be null.
xercesc::DOMNode* FindElementByName(const xercesc::DOMNode* node, const std::wstring& name);
// Every such child, in document order.
std::vector<xercesc::DOMNode*> FindElementsByName(const xercesc::DOMNode* node,
                                                  const std::wstring& name);
// The first attribute whose qualified name is exactly name; null when there is none.
xercesc::DOMNode* FindAttributeByName(const xercesc::DOMNode* node, const std::wstring& name);

// The first child element of that name in the node's prefix. A document valid against its
// schema has it unless the child is written under another prefix bound to the same namespace:
// then Exception_t names the element.
const xercesc::DOMNode* RequiredElement(const xercesc::DOMNode* node, const std::wstring& name);
// The attribute of that name; Exception_t when it is missing.
const xercesc::DOMNode* RequiredAttribute(const xercesc::DOMNode* node, const std::wstring& name);

// Whether the whole text matches the XML Schema regular expression. Throws Exception_t for
// a pattern the library cannot read.
bool MatchesPattern(const std::wstring& text, const std::wstring& pattern);
} // namespace xml
