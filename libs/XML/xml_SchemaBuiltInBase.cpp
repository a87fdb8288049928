#include "XML/xml_SchemaBuiltInBase.h"

#include "XML/xml_DomDocument.h"
#include "XML/xml_Exception.h"
#include "XML/xml_ExceptionConverters.h"

#include "GLO/glo_Assert.h"

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace xml
{
namespace
{
constexpr wchar_t gcSchemaInstancePrefix[] = L"xsi:";
constexpr XMLCh gcSchemaInstanceDeclaration[] = u"xmlns:xsi";
constexpr XMLCh gcSchemaInstance[] = u"http://www.w3.org/2001/XMLSchema-instance";
} // namespace

void SchemaBuiltInBase_t::ConvertException(const xercesc::DOMException& e)
{
    ConvertDomException(e, std::wstring());
}

bool SchemaBuiltInBase_t::ReadText(const xercesc::DOMNode* node, XercesString_t& text)
{
    glo::Assert(node != nullptr, __FILE__, __LINE__);
    try
    {
        const xercesc::DOMNode* child = node->getFirstChild();
        if (child == nullptr)
            return false;
        const auto type = child->getNodeType();
        if (type != xercesc::DOMNode::TEXT_NODE && type != xercesc::DOMNode::CDATA_SECTION_NODE)
            throw Exception_t(__FILE__, __LINE__,
                              L"The element " + XercesToWide(node->getNodeName()) +
                                  L" holds no plain value.");
        const XMLCh* value = child->getNodeValue();
        text = value != nullptr ? XercesString_t(value) : XercesString_t();
        return true;
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertException(e);
    }
}

DomElement_t SchemaBuiltInBase_t::CreateTextElement(DomElement_t& parent, const std::wstring& name,
                                                    const XercesString_t& text)
{
    DomDocument_t document(parent);
    DomElement_t element =
        document.CreateElementNS(parent.Namespace(), parent.Prefix(), WideToXerces(name));
    element.AppendChild(document.CreateTextNode(text));
    return element;
}

void SchemaBuiltInBase_t::SetAttribute(DomElement_t& element, const std::wstring& name,
                                       const XercesString_t& text)
{
    DomDocument_t document(element);
    xercesc::DOMAttr* attribute = document.CreateAttribute(WideToXerces(name));
    attribute->setValue(text.c_str());
    element.SetAttributeNode(attribute);
    if (name.starts_with(gcSchemaInstancePrefix))
        document.RootElement().SetAttribute(gcSchemaInstanceDeclaration, gcSchemaInstance);
}
} // namespace xml
