/*
 * Writes a binding object either as a document of its own or as one element inside a tree being
 * built. Write hangs a record of schema locations on the root; each AttachNodeTree below finds it
 * there by its key and adds its own pair. The record goes onto the root element only after the
 * children are attached, because it is not complete before.
 */
#include "XML/xml_Wildcard.h"

#include "XML/xml_DomDocument.h"
#include "XML/xml_SchemaLocations.h"
#include "XML/xml_Writer.h"

#include <xercesc/dom/DOMNode.hpp>

namespace xml
{
namespace
{
constexpr wchar_t gcSchemaLocationsKey[] = L"SchemaLocations";
} // namespace

Wildcard_t::Wildcard_t(const xercesc::DOMNode* node)
{
    glo::Assert(node != nullptr, __FILE__, __LINE__);
    mNamespace = OptXercesString_t(node->getNamespaceURI());
    mPrefix = OptXercesString_t(node->getPrefix());
}

Wildcard_t::Wildcard_t(const OptXercesString_t& nameSpace, const OptXercesString_t& schemaLocation,
                       const OptXercesString_t& prefix)
    : mNamespace(nameSpace), mSchemaLocation(schemaLocation), mPrefix(prefix)
{
}

void Wildcard_t::Write(OStream_t& stream) const
{
    DomDocument_t document(mNamespace, mPrefix, LocalName());
    SchemaLocations_t locations;
    locations.Add(mNamespace, mSchemaLocation);
    DomElement_t root = document.RootElement();
    // The root is given a pointer to the local record, so what nested elements add through the
    // root arrives in locations.
    root.UserData(gcSchemaLocationsKey, &locations);
    AttachChildNodes(root);
    locations.AddLocationsToElement(root);
    Writer_t().Write(stream, document);
}

void Wildcard_t::AttachNodeTree(DomElement_t& parent) const
{
    DomDocument_t document(parent);
    DomElement_t element = document.CreateElementNS(mNamespace, mPrefix, LocalName());
    document.RootElement()
        .UserData<SchemaLocations_t>(gcSchemaLocationsKey)
        .Add(mNamespace, mSchemaLocation);
    parent.AppendChild(element);
    AttachChildNodes(element);
}
} // namespace xml
