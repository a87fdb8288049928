#pragma once
// The version 2 map-product description ("Info_v2.xml"): a family and its products
// ("SubProduct"), their files listed under "Files" with their kind in "id", and extension
// slots.

#include "TDB/tdb_MapProductXml.h"

#include "XML/xml_Element.h"
#include "XML/xml_Optional.h"
#include "XML/xml_Wildcard.h"

namespace mp2
{
// The schema host and "/xmlschemas/MapProduct/v2".
extern const xml::XercesString_t gXmlNamespace;

using String_t = tdb::mpx::String_t;
using PositiveInteger_t = tdb::mpx::PositiveInteger_t;

// "NT" marks the newer map data format.
class DataFormat_t : public String_t
{
public:
    using String_t::String_t;
};

// The element "File": a relative path, the kind of file in "id" and "unit_id", which is kept
// as it is.
class File_t : public String_t
{
public:
    File_t(const std::wstring& path, const std::wstring& id,
           const xml::Optional_t<String_t>& unitId);
    File_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    // Writes "id", then "unit_id" when known.
    void AttachChildNodes(xml::DomElement_t& element) const override;

    String_t id;
    xml::Optional_t<String_t> unit_id;
};

class Files_t : public xml::Element_t
{
public:
    explicit Files_t(const xml::Vector_t<File_t>& files);
    Files_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Vector_t<File_t> File;
};

// Elements of other namespaces: typed objects where the stream has a factory for their
// namespace, otherwise placeholders that write nothing back.
class Extensions_t : public xml::Element_t
{
public:
    Extensions_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Wildcards_t Wildcards;
};

// The element "SubProduct". Paths are relative to the product folder, "Directory" to the
// bundle folder.
class Product_t : public xml::Element_t
{
public:
    Product_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    String_t Name;
    PositiveInteger_t ID;
    String_t BaseMap;
    String_t Directory;
    Files_t Files;
    xml::Optional_t<String_t> MapLogosPath;
    xml::Optional_t<Extensions_t> Extensions;
};

// The root "MapProduct". Family file paths are relative to the bundle folder.
class Family_t : public xml::Wildcard_t
{
public:
    Family_t(const String_t& name, const xml::Optional_t<PositiveInteger_t>& installationId,
             const xml::Optional_t<PositiveInteger_t>& dataVersion, const DataFormat_t& dataFormat,
             const xml::Optional_t<PositiveInteger_t>& id, const xml::Optional_t<Files_t>& files,
             const xml::Vector_t<Product_t>& subProducts,
             const xml::Optional_t<Extensions_t>& extensions,
             const xml::OptXercesString_t& nameSpace, const xml::OptXercesString_t& prefix);
    Family_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    xml::XercesString_t LocalName() const override { return u"MapProduct"; }
    void AttachChildNodes(xml::DomElement_t& element) const override;

    String_t Name;
    xml::Optional_t<PositiveInteger_t> InstallationID;
    xml::Optional_t<PositiveInteger_t> DataVersion;
    DataFormat_t DataFormat;
    xml::Optional_t<PositiveInteger_t> ID;
    xml::Optional_t<Files_t> Files;
    xml::Vector_t<Product_t> SubProduct;
    xml::Optional_t<Extensions_t> Extensions;
};

// gXmlNamespace with the given schema resource and the factory of "MapProduct".
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema);
} // namespace mp2
