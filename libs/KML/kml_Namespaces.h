#pragma once
// The namespaces a KML 2.2 document is validated with, each paired with its schema resource.

#include "XML/xml_OrderedNamespaces.h"
#include "XML/xml_XercesString.h"

#include "WIN/win_ResourceId.h"

namespace kml
{
inline constexpr wchar_t gcKml22Namespace[] = L"http://www.opengis.net/kml/2.2";
inline constexpr wchar_t gcKml22SchemaLocation[] =
    L"http://schemas.opengis.net/kml/2.2.0/ogckml22.xsd";
inline constexpr wchar_t gcAtomNamespace[] = L"http://www.w3.org/2005/Atom";
inline constexpr wchar_t gcXalNamespace[] = L"urn:oasis:names:tc:ciq:xsdschema:xAL:2.0";

xml::NamespaceResource_t AtomNamespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t XALNamespaces(const win::ResourceId_t& schema);
xml::NamespaceResource_t kml22Namespaces(const win::ResourceId_t& schema);

// Atom, xAL, then KML 2.2.
xml::OrderedNamespaces_t SupportedNamespaces();

// True when the namespace is known and equals the KML 2.2 namespace exactly.
bool Verifykml22(const xml::OptXercesString_t& nameSpace);
} // namespace kml
