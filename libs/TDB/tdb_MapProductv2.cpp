#include "TDB/tdb_MapProductv2.h"

namespace mp2
{
const xml::XercesString_t gXmlNamespace = tdb::mpx::SchemaNamespace(L"/xmlschemas/MapProduct/v2");

using tdb::mpx::RequiredElement;

File_t::File_t(const std::wstring& path, const std::wstring& id,
               const xml::Optional_t<String_t>& unitId)
    : String_t(path), id(id), unit_id(unitId)
{
}

File_t::File_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : String_t(node, stream), id(tdb::mpx::RequiredAttribute(node, L"id"), stream),
      unit_id(xml::FindAttributeByName(node, L"unit_id"), stream)
{
}

void File_t::AttachChildNodes(xml::DomElement_t& element) const
{
    id.MakeAttributeNode(element, L"id");
    unit_id.MakeAttributeNode(element, L"unit_id");
}

Files_t::Files_t(const xml::Vector_t<File_t>& files) : File(files) {}

Files_t::Files_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : File(tdb::mpx::ReadElements<File_t>(node, L"File", stream))
{
}

void Files_t::AttachChildNodes(xml::DomElement_t& element) const
{
    File.AttachNodeTrees(element, L"File");
}

Extensions_t::Extensions_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Wildcards(node, stream)
{
}

void Extensions_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Wildcards.MakeWildcardNodes(element);
}

Product_t::Product_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Name(RequiredElement(node, L"Name"), stream), ID(RequiredElement(node, L"ID"), stream),
      BaseMap(RequiredElement(node, L"BaseMap"), stream),
      Directory(RequiredElement(node, L"Directory"), stream),
      Files(RequiredElement(node, L"Files"), stream),
      MapLogosPath(xml::FindElementByName(node, L"MapLogosPath"), stream),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

void Product_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Name.AttachNodeTree(element, L"Name");
    ID.AttachNodeTree(element, L"ID");
    BaseMap.AttachNodeTree(element, L"BaseMap");
    Directory.AttachNodeTree(element, L"Directory");
    Files.AttachNodeTree(element, L"Files");
    MapLogosPath.AttachNodeTree(element, L"MapLogosPath");
    Extensions.AttachNodeTree(element, L"Extensions");
}

Family_t::Family_t(const String_t& name, const xml::Optional_t<PositiveInteger_t>& installationId,
                   const xml::Optional_t<PositiveInteger_t>& dataVersion,
                   const DataFormat_t& dataFormat, const xml::Optional_t<PositiveInteger_t>& id,
                   const xml::Optional_t<Files_t>& files,
                   const xml::Vector_t<Product_t>& subProducts,
                   const xml::Optional_t<Extensions_t>& extensions,
                   const xml::OptXercesString_t& nameSpace, const xml::OptXercesString_t& prefix)
    : xml::Wildcard_t(nameSpace.IsKnown() ? nameSpace : xml::OptXercesString_t(gXmlNamespace),
                      xml::OptXercesString_t(), prefix),
      Name(name), InstallationID(installationId), DataVersion(dataVersion), DataFormat(dataFormat),
      ID(id), Files(files), SubProduct(subProducts), Extensions(extensions)
{
}

Family_t::Family_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(node), Name(RequiredElement(node, L"Name"), stream),
      InstallationID(xml::FindElementByName(node, L"InstallationID"), stream),
      DataVersion(xml::FindElementByName(node, L"DataVersion"), stream),
      DataFormat(RequiredElement(node, L"DataFormat"), stream),
      ID(xml::FindElementByName(node, L"ID"), stream),
      Files(xml::FindElementByName(node, L"Files"), stream),
      SubProduct(tdb::mpx::ReadElements<Product_t>(node, L"SubProduct", stream)),
      Extensions(xml::FindElementByName(node, L"Extensions"), stream)
{
}

void Family_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Name.AttachNodeTree(element, L"Name");
    InstallationID.AttachNodeTree(element, L"InstallationID");
    DataVersion.AttachNodeTree(element, L"DataVersion");
    DataFormat.AttachNodeTree(element, L"DataFormat");
    ID.AttachNodeTree(element, L"ID");
    Files.AttachNodeTree(element, L"Files");
    SubProduct.AttachNodeTrees(element, L"SubProduct");
    Extensions.AttachNodeTree(element, L"Extensions");
}

xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    return tdb::mpx::NamespaceTable<Family_t>(gXmlNamespace, schema);
}
} // namespace mp2
