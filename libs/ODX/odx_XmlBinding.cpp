/*
 * Looks up the required children and attributes of description nodes and turns a null result into
 * an exception naming the missing item and its parent, so callers can use the returned pointer
 * unchecked. CheckDepth hands its node through, which lets Extensions_t guard the nesting inside
 * its initializer, before the children are bound.
 */
#include "ODX/odx_XmlBinding.h"

#include "ODX/odx_Exception.h"

#include "GPXEX/gpxex_SchemaHost.h"

#include <xercesc/dom/DOMNode.hpp>

namespace odx
{
namespace
{
// Far beyond any description's own depth (about 10).
constexpr int gcMaxDepth = 100;

[[noreturn]] void ThrowMissing(const xercesc::DOMNode* node, const std::wstring& what,
                               const std::wstring& name)
{
    throw InvalidOrveltDeviceFile_t(__FILE__, __LINE__,
                                    L"The " + what + L" \"" + name + L"\" of \"" +
                                        xml::XercesToWide(node->getNodeName()) + L"\" is missing");
}
} // namespace

xml::XercesString_t SchemaNamespace(const std::wstring& path)
{
    return xml::WideToXerces(gpxex::gcSchemaHost + path);
}

const xercesc::DOMNode* CheckDepth(const xercesc::DOMNode* node)
{
    // The node counts as level 1 and each ancestor, the document node included, adds one: a count
    // of 100 passes, 101 throws. A null node leaves the count at 0 and is returned as it is.
    int depth = 0;
    for (const xercesc::DOMNode* parent = node; parent != nullptr; parent = parent->getParentNode())
        if (++depth > gcMaxDepth)
            throw InvalidOrveltDeviceFile_t(__FILE__, __LINE__,
                                            L"The description nests its elements too deeply");
    return node;
}

const xercesc::DOMNode* RequiredElement(const xercesc::DOMNode* node, const std::wstring& name)
{
    const xercesc::DOMNode* child = xml::FindElementByName(node, name);
    if (child == nullptr)
        ThrowMissing(node, L"element", name);
    return child;
}

const xercesc::DOMNode* RequiredAttribute(const xercesc::DOMNode* node, const std::wstring& name)
{
    const xercesc::DOMNode* attribute = xml::FindAttributeByName(node, name);
    if (attribute == nullptr)
        ThrowMissing(node, L"attribute", name);
    return attribute;
}
} // namespace odx
