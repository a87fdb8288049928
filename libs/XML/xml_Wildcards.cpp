/*
 * Has the stream make an object for each element child of a node and later lets these objects
 * append themselves to a parent in the same order.
 */
#include "XML/xml_Wildcards.h"

#include "XML/xml_IStream.h"

#include <xercesc/dom/DOMNode.hpp>

namespace xml
{
Wildcards_t::Wildcards_t(const xercesc::DOMNode* node, IStream_t& stream)
{
    glo::Assert(node != nullptr, __FILE__, __LINE__);
    for (const xercesc::DOMNode* child = node->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        if (child->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
            continue;
        // Empty pointers are left out, because MakeWildcardNodes calls through each stored one
        // without a check.
        if (WildcardPtr_t element = stream.Wildcard(child); !element.Empty())
            mElements.push_back(element);
    }
}

void Wildcards_t::MakeWildcardNodes(DomElement_t& parent) const
{
    for (const WildcardPtr_t& element : mElements)
        element->AttachNodeTree(parent);
}
} // namespace xml
