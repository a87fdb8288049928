#include "ODX/odx_DataTypeLocationExtension.h"

namespace dtlx1
{
const xml::XercesString_t gXmlNamespace =
    odx::SchemaNamespace(L"/xmlschemas/OrveltDeviceExtensions/DataTypeLocation/v1");

DataTypeLocationExtension_t::DataTypeLocationExtension_t(const xercesc::DOMNode* node,
                                                         xml::IStream_t& stream)
    : xml::Wildcard_t(node), ExternalPath(odx::RequiredElement(node, L"ExternalPath"), stream),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

xml::XercesString_t DataTypeLocationExtension_t::LocalName() const
{
    return u"DataTypeLocationExtension";
}

void DataTypeLocationExtension_t::AttachChildNodes(xml::DomElement_t& element) const
{
    ExternalPath.AttachNodeTree(element, L"ExternalPath");
    Extensions.AttachNodeTree(element, L"Extensions");
}

xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    return odx::NamespaceTable<DataTypeLocationExtension_t>(gXmlNamespace, schema,
                                                            u"DataTypeLocationExtension");
}
} // namespace dtlx1
