#include "TDB/tdb_MapProductXml.h"

#include "XML/xml_Exception.h"

#include <xercesc/dom/DOMNode.hpp>

namespace tdb::mpx
{
xml::XercesString_t SchemaNamespace(const std::wstring& path)
{
    return xml::WideToXerces(std::wstring(L"" KELVANE_SCHEMA_HOST) + path);
}

const xercesc::DOMNode* RequiredElement(const xercesc::DOMNode* node, const std::wstring& name)
{
    const xercesc::DOMNode* child = xml::FindElementByName(node, name);
    if (child == nullptr)
        throw xml::Exception_t(__FILE__, __LINE__,
                               L"The element " + xml::XercesToWide(node->getNodeName()) +
                                   L" has no child " + name + L" in its own prefix");
    return child;
}

const xercesc::DOMNode* RequiredAttribute(const xercesc::DOMNode* node, const std::wstring& name)
{
    const xercesc::DOMNode* attribute = xml::FindAttributeByName(node, name);
    if (attribute == nullptr)
        throw xml::Exception_t(__FILE__, __LINE__,
                               L"The element " + xml::XercesToWide(node->getNodeName()) +
                                   L" has no attribute " + name);
    return attribute;
}
} // namespace tdb::mpx
