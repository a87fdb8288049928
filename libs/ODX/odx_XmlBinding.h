#pragma once
// What the bindings of the device description and its extension schemas share: the lookup
// of required children, string types of their own, the "Extensions" slot and the namespace
// tables.

#include "XML/xml_Classes.h"
#include "XML/xml_Element.h"
#include "XML/xml_SchemaBuiltIn.h"
#include "XML/xml_Utilities.h"
#include "XML/xml_Vector.h"
#include "XML/xml_Wildcards.h"

#include "WIN/win_ResourceId.h"

#include <string>

namespace odx
{
// The maker's schema host followed by the path.
xml::XercesString_t SchemaNamespace(const std::wstring& path);

// The first child element of that name in the node's prefix. A document valid against its
// schema has it unless the child is written under another prefix bound to the same
// namespace: then odx::InvalidOrveltDeviceFile_t names the element.
const xercesc::DOMNode* RequiredElement(const xercesc::DOMNode* node, const std::wstring& name);
// The attribute of that name; odx::InvalidOrveltDeviceFile_t when it is missing.
const xercesc::DOMNode* RequiredAttribute(const xercesc::DOMNode* node, const std::wstring& name);

// The node, when it lies at most 100 levels deep in its document; deeper nesting
// throws odx::InvalidOrveltDeviceFile_t. Extension elements may nest without end (a version 1
// "Device" in the "Extensions" of a version 2 one, and so on), and each level costs stack.
const xercesc::DOMNode* CheckDepth(const xercesc::DOMNode* node);

using xml::ReadElements;

// A string with a schema type of its own (Type names it); the schema checks the text.
template <class Type> class XmlString_t : public xml::SchemaBuiltIn_t<xml::stringConverter_t>
{
public:
    using xml::SchemaBuiltIn_t<xml::stringConverter_t>::SchemaBuiltIn_t;
};

// An "Extensions" element of the schema Schema: any elements of other namespaces, each
// bound through the stream's factories (a placeholder that writes nothing when none is
// registered). Copies share the element objects.
template <class Schema> class Extensions_t : public xml::Element_t
{
public:
    Extensions_t() = default;
    Extensions_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
        : Wildcards(CheckDepth(node), stream)
    {
    }

    void AttachChildNodes(xml::DomElement_t& element) const override
    {
        Wildcards.MakeWildcardNodes(element);
    }

    xml::Wildcards_t Wildcards;
};

// The table of one namespace: its schema resource and the factory of its top element.
template <class T>
xml::Namespaces_t NamespaceTable(const xml::XercesString_t& uri, const win::ResourceId_t& schema,
                                 const xml::XercesString_t& localName)
{
    xml::Namespaces_t table;
    xml::Classes_t& classes = table[uri];
    classes.schema = schema;
    classes.factories[localName] =
        glo::SmartPtr_t<xml::WildcardFactoryBase_t>(new xml::WildcardFactory_t<T>());
    return table;
}
} // namespace odx
