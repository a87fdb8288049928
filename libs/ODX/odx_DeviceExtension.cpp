#include "ODX/odx_DeviceExtension.h"

namespace mstordx1
{
const xml::XercesString_t gXmlNamespace =
    odx::SchemaNamespace(L"/xmlschemas/OrveltDeviceExtensions/v1");

DeviceExtension_t::DeviceExtension_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(node), Ifix(xml::FindElementByName(node, L"Ifix"), stream)
{
}

xml::XercesString_t DeviceExtension_t::LocalName() const
{
    return u"DeviceExtension";
}

void DeviceExtension_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Ifix.AttachNodeTree(element, L"Ifix");
}

xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    return odx::NamespaceTable<DeviceExtension_t>(gXmlNamespace, schema, u"DeviceExtension");
}
} // namespace mstordx1

namespace mstordx2
{
const xml::XercesString_t gXmlNamespace =
    odx::SchemaNamespace(L"/xmlschemas/OrveltDeviceExtensions/v2");

ActiveItem_t::ActiveItem_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Name(odx::RequiredElement(node, L"Name"), stream),
      Location(odx::ReadElements<Location_t>(node, L"Location", stream)),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

void ActiveItem_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Name.AttachNodeTree(element, L"Name");
    Location.AttachNodeTrees(element, L"Location");
    Extensions.AttachNodeTree(element, L"Extensions");
}

DeviceExtension_t::DeviceExtension_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(node), Ifix(xml::FindElementByName(node, L"Ifix"), stream),
      PhoneNumber(xml::FindElementByName(node, L"PhoneNumber"), stream),
      IMEI(xml::FindElementByName(node, L"IMEI"), stream),
      IMSI(xml::FindElementByName(node, L"IMSI"), stream),
      ActiveItem(odx::ReadElements<ActiveItem_t>(node, L"ActiveItem", stream))
{
}

xml::XercesString_t DeviceExtension_t::LocalName() const
{
    return u"DeviceExtension";
}

void DeviceExtension_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Ifix.AttachNodeTree(element, L"Ifix");
    PhoneNumber.AttachNodeTree(element, L"PhoneNumber");
    IMEI.AttachNodeTree(element, L"IMEI");
    IMSI.AttachNodeTree(element, L"IMSI");
    ActiveItem.AttachNodeTrees(element, L"ActiveItem");
}

xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    return odx::NamespaceTable<DeviceExtension_t>(gXmlNamespace, schema, u"DeviceExtension");
}
} // namespace mstordx2
