#pragma once
// What the bindings of the two map-product description versions (mp1, mp2) share: the
// value types, the lookup of children and the namespace tables.
//
// Every class reads its element's children by their name in the element's own prefix, so
// the input's order plays no part; schema validation holds the order and the multiplicities.
// The classes write their children back in schema order through AttachChildNodes.

#include "XML/xml_Classes.h"
#include "XML/xml_SchemaBuiltIn.h"
#include "XML/xml_Utilities.h"
#include "XML/xml_Vector.h"
#include "XML/xml_Wildcards.h"

#include "WIN/win_ResourceId.h"

#include <string>

namespace tdb::mpx
{
using String_t = xml::SchemaBuiltIn_t<xml::stringConverter_t>;
// Unsigned 32 bits; 0 set by the program throws glo::OutOfRange_t.
using PositiveInteger_t = xml::SchemaBuiltIn_t<xml::positiveIntegerConverter_t>;

// The schema host followed by the path.
xml::XercesString_t SchemaNamespace(const std::wstring& path);

// The first child element of that name in the node's prefix; xml::Exception_t naming the
// element when there is none (a valid document has it unless the child is written under
// another prefix bound to the same namespace).
const xercesc::DOMNode* RequiredElement(const xercesc::DOMNode* node, const std::wstring& name);
// The attribute of that name; xml::Exception_t when it is missing.
const xercesc::DOMNode* RequiredAttribute(const xercesc::DOMNode* node, const std::wstring& name);

// One object read from every child element of that name, in document order.
template <class T>
xml::Vector_t<T> ReadElements(const xercesc::DOMNode* node, const std::wstring& name,
                              xml::IStream_t& stream)
{
    xml::Vector_t<T> elements;
    for (const xercesc::DOMNode* child : xml::FindElementsByName(node, name))
        elements.emplace_back(child, stream);
    return elements;
}

// The table of one version: its namespace with the schema resource and the factory of the
// root "MapProduct".
template <class Family>
xml::Namespaces_t NamespaceTable(const xml::XercesString_t& uri, const win::ResourceId_t& schema)
{
    xml::Namespaces_t table;
    xml::Classes_t& classes = table[uri];
    classes.schema = schema;
    classes.factories[u"MapProduct"] =
        glo::SmartPtr_t<xml::WildcardFactoryBase_t>(new xml::WildcardFactory_t<Family>());
    return table;
}
} // namespace tdb::mpx
