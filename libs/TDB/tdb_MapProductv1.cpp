#include "TDB/tdb_MapProductv1.h"

namespace mp1
{
const xml::XercesString_t gXmlNamespace = tdb::mpx::SchemaNamespace(L"/xmlschemas/MapProduct/v1");

using tdb::mpx::RequiredElement;

Product_t::Product_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Name(RequiredElement(node, L"Name"), stream), ID(RequiredElement(node, L"ID"), stream),
      BaseMap(RequiredElement(node, L"BaseMap"), stream),
      TDB(RequiredElement(node, L"TDB"), stream),
      Directory(RequiredElement(node, L"Directory"), stream),
      Notice(xml::FindElementByName(node, L"Notice"), stream),
      StartupLogo(tdb::mpx::ReadElements<String_t>(node, L"StartupLogo", stream)),
      AboutLogo(tdb::mpx::ReadElements<String_t>(node, L"AboutLogo", stream)),
      MapLogosPath(xml::FindElementByName(node, L"MapLogosPath"), stream)
{
}

void Product_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Name.AttachNodeTree(element, L"Name");
    ID.AttachNodeTree(element, L"ID");
    BaseMap.AttachNodeTree(element, L"BaseMap");
    TDB.AttachNodeTree(element, L"TDB");
    Directory.AttachNodeTree(element, L"Directory");
    Notice.AttachNodeTree(element, L"Notice");
    StartupLogo.AttachNodeTrees(element, L"StartupLogo");
    AboutLogo.AttachNodeTrees(element, L"AboutLogo");
    MapLogosPath.AttachNodeTree(element, L"MapLogosPath");
}

Family_t::Family_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(node), Name(RequiredElement(node, L"Name"), stream),
      InstallationID(xml::FindElementByName(node, L"InstallationID"), stream),
      DataVersion(xml::FindElementByName(node, L"DataVersion"), stream),
      DataFormat(RequiredElement(node, L"DataFormat"), stream),
      ID(xml::FindElementByName(node, L"ID"), stream),
      IDX(xml::FindElementByName(node, L"IDX"), stream),
      MDR(xml::FindElementByName(node, L"MDR"), stream),
      TRF(xml::FindElementByName(node, L"TRF"), stream),
      TYP(xml::FindElementByName(node, L"TYP"), stream),
      SubProduct(tdb::mpx::ReadElements<Product_t>(node, L"SubProduct", stream))
{
}

void Family_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Name.AttachNodeTree(element, L"Name");
    InstallationID.AttachNodeTree(element, L"InstallationID");
    DataVersion.AttachNodeTree(element, L"DataVersion");
    DataFormat.AttachNodeTree(element, L"DataFormat");
    ID.AttachNodeTree(element, L"ID");
    IDX.AttachNodeTree(element, L"IDX");
    MDR.AttachNodeTree(element, L"MDR");
    TRF.AttachNodeTree(element, L"TRF");
    TYP.AttachNodeTree(element, L"TYP");
    SubProduct.AttachNodeTrees(element, L"SubProduct");
}

xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    return tdb::mpx::NamespaceTable<Family_t>(gXmlNamespace, schema);
}
} // namespace mp1
