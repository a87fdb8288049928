#include "XML/xml_Text.h"

#include "XML/xml_DomDocument.h"
#include "XML/xml_ExceptionConverters.h"

#include "GLO/glo_Assert.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/dom/DOMNode.hpp>

namespace xml
{
Text_t::Text_t(const xercesc::DOMNode* node)
{
    glo::Assert(node != nullptr, __FILE__, __LINE__);
    try
    {
        for (const xercesc::DOMNode* child = node->getFirstChild(); child;
             child = child->getNextSibling())
        {
            const auto type = child->getNodeType();
            const XMLCh* value = child->getNodeValue();
            if (type == xercesc::DOMNode::TEXT_NODE || type == xercesc::DOMNode::CDATA_SECTION_NODE)
                mFragments.emplace_back(value ? value : u"");
        }
    }
    catch (const xercesc::DOMException& e)
    {
        ConvertDomException(e, std::wstring());
    }
}

void Text_t::MakeTextNodes(DomElement_t& element) const
{
    DomDocument_t document(element);
    for (const XercesString_t& fragment : mFragments)
        element.AppendChild(document.CreateTextNode(XercesString_t(fragment.c_str())));
}
} // namespace xml
