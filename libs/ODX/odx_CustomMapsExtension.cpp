#include "ODX/odx_CustomMapsExtension.h"

namespace mstorcm1
{
const xml::XercesString_t gXmlNamespace =
    odx::SchemaNamespace(L"/xmlschemas/OrveltDeviceExtensions/CustomMaps/v1");

CustomMapsExtension_t::CustomMapsExtension_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(node),
      MaxImageFileSize(xml::FindElementByName(node, L"MaxImageFileSize"), stream),
      MaxImages(xml::FindElementByName(node, L"MaxImages"), stream),
      MaxImageResolution(xml::FindElementByName(node, L"MaxImageResolution"), stream),
      AllowedFileType(odx::ReadElements<FileType_t>(node, L"AllowedFileType", stream)),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

xml::XercesString_t CustomMapsExtension_t::LocalName() const
{
    return u"CustomMapsExtension";
}

void CustomMapsExtension_t::AttachChildNodes(xml::DomElement_t& element) const
{
    MaxImageFileSize.AttachNodeTree(element, L"MaxImageFileSize");
    MaxImages.AttachNodeTree(element, L"MaxImages");
    MaxImageResolution.AttachNodeTree(element, L"MaxImageResolution");
    AllowedFileType.AttachNodeTrees(element, L"AllowedFileType");
    Extensions.AttachNodeTree(element, L"Extensions");
}

xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    return odx::NamespaceTable<CustomMapsExtension_t>(gXmlNamespace, schema,
                                                      u"CustomMapsExtension");
}
} // namespace mstorcm1
