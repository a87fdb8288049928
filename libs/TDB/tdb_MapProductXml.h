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
using xml::ReadElements;
using xml::RequiredAttribute;
using xml::RequiredElement;
using String_t = xml::SchemaBuiltIn_t<xml::stringConverter_t>;
// Unsigned 32 bits; 0 set by the program throws glo::OutOfRange_t.
using PositiveInteger_t = xml::SchemaBuiltIn_t<xml::positiveIntegerConverter_t>;

// The schema host followed by the path.
xml::XercesString_t SchemaNamespace(const std::wstring& path);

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
