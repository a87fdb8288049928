/*
 * Turns the wide-character namespace constants into Xerces strings, both for the table that pairs
 * them with schema resources and for the comparison that decides whether a document counts as KML
 * 2.2.
 */
#include "KML/kml_Namespaces.h"

#include "GLO/glo_Assert.h"

namespace kml
{
xml::NamespaceResource_t AtomNamespaces(const win::ResourceId_t& schema)
{
    return {xml::WideToXerces(gcAtomNamespace), schema};
}

xml::NamespaceResource_t XALNamespaces(const win::ResourceId_t& schema)
{
    return {xml::WideToXerces(gcXalNamespace), schema};
}

xml::NamespaceResource_t kml22Namespaces(const win::ResourceId_t& schema)
{
    return {xml::WideToXerces(gcKml22Namespace), schema};
}

xml::OrderedNamespaces_t SupportedNamespaces()
{
    xml::OrderedNamespaces_t table;
    for (const xml::NamespaceResource_t& entry :
         {AtomNamespaces(win::ResourceId_t(L"atom-author-link.xsd")),
          XALNamespaces(win::ResourceId_t(L"xAL.xsd")),
          kml22Namespaces(win::ResourceId_t(L"ogckml22.xsd"))})
        glo::Assert(table.push_back(entry).second, __FILE__, __LINE__);
    return table;
}

bool Verifykml22(const xml::OptXercesString_t& nameSpace)
{
    // IsKnown is tested first, so an unknown namespace gives false and its Value is not asked for.
    return nameSpace.IsKnown() && nameSpace.Value() == xml::WideToXerces(gcKml22Namespace);
}
} // namespace kml
