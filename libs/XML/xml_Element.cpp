/*
 * Adds a named child to a parent; if AttachChildNodes throws, the parent has not been given the
 * new element.
 */
#include "XML/xml_Element.h"

#include "XML/xml_DomDocument.h"

namespace xml
{
void Element_t::AttachNodeTree(DomElement_t& parent, const std::wstring& name) const
{
    DomDocument_t document(parent);
    DomElement_t element =
        document.CreateElementNS(parent.Namespace(), parent.Prefix(), WideToXerces(name));
    AttachChildNodes(element);
    parent.AppendChild(element);
}
} // namespace xml
