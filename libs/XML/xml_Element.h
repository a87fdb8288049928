#pragma once
// The base of generated element classes: puts the element into a tree.

#include "XML/xml_DomElement.h"

#include <string>

namespace xml
{
class Element_t
{
public:
    virtual ~Element_t() = default;

    // Makes an element called name in the parent's namespace and prefix, fills it through
    // AttachChildNodes while it is detached, then appends it to the parent.
    virtual void AttachNodeTree(DomElement_t& parent, const std::wstring& name) const;
    // Writes the element's attributes and children.
    virtual void AttachChildNodes(DomElement_t& element) const = 0;
};
} // namespace xml
