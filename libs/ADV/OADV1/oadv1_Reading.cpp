/*
 * Checks the shape of a node before the binding classes read it. Each check hands its element back
 * unchanged, so a caller can wrap it around the node it passes on, or ends in Refuse, whose
 * exception Bind rethrows as it is, so the message keeps naming the innermost element refused.
 */
#include "ADV/OADV1/oadv1_Reading.h"

#include "XML/xml_XercesString.h"

#include <xercesc/dom/DOMNode.hpp>

namespace oadv1::reading
{
namespace
{
// Far beyond the document's own depth (five levels).
constexpr int gcMaxDepth = 100;

std::wstring Named(const xercesc::DOMNode* node)
{
    return L"\"" + xml::XercesToWide(node->getNodeName()) + L"\"";
}

// Two nodes without a prefix match; one with and one without do not. Value is read only when both
// are known.
bool SamePrefix(const xercesc::DOMNode* left, const xercesc::DOMNode* right)
{
    const xml::OptXercesString_t a(left->getPrefix());
    const xml::OptXercesString_t b(right->getPrefix());
    return a.IsKnown() == b.IsKnown() && (!a.IsKnown() || a.Value() == b.Value());
}
} // namespace

void Refuse(const xercesc::DOMNode* element, const std::wstring& message)
{
    throw xml::ParseException_t(__FILE__, __LINE__,
                                L"Error: \nMessage: The element " + Named(element) +
                                    L" cannot be read. " + message);
}

const xercesc::DOMNode* Children(const xercesc::DOMNode* element)
{
    for (const xercesc::DOMNode* child = element->getFirstChild(); child != nullptr;
         child = child->getNextSibling())
    {
        // Text and comments are passed over, and grandchildren are not examined. Under "a:Item" a
        // child "b:Location" is refused.
        if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE && !SamePrefix(child, element))
            Refuse(element, L"Its child " + Named(child) + L" is not written in its prefix.");
    }
    return element;
}

const xercesc::DOMNode* ExtensionSlot(const xercesc::DOMNode* element)
{
    int depth = 0;
    for (const xercesc::DOMNode* node = element; node != nullptr; node = node->getParentNode())
    {
        // The element itself counts as 1, so a chain of 100 nodes passes and the 101st is refused.
        if (++depth > gcMaxDepth)
            Refuse(element, L"Its extension elements nest too deeply.");
    }
    return element;
}

const xercesc::DOMNode* Value(const xercesc::DOMNode* element)
{
    const xercesc::DOMNode* first = element->getFirstChild();
    // An empty element has no child and passes.
    if (first != nullptr && first->getNextSibling() != nullptr)
        Refuse(element, L"Its value is not one plain text.");
    return element;
}
} // namespace oadv1::reading
