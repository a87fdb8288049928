#pragma once
// The version 1 map-product description ("Info.xml"): a family with fixed file elements and
// its products ("SubProduct").

#include "TDB/tdb_MapProductXml.h"

#include "XML/xml_Element.h"
#include "XML/xml_Optional.h"
#include "XML/xml_Wildcard.h"

namespace mp1
{
// The schema host and "/xmlschemas/MapProduct/v1".
extern const xml::XercesString_t gXmlNamespace;

using String_t = tdb::mpx::String_t;
using PositiveInteger_t = tdb::mpx::PositiveInteger_t;

// "NT" marks the newer map data format.
class DataFormat_t : public String_t
{
public:
    using String_t::String_t;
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
    String_t TDB;
    String_t Directory;
    xml::Optional_t<String_t> Notice;
    xml::Vector_t<String_t> StartupLogo;
    xml::Vector_t<String_t> AboutLogo;
    xml::Optional_t<String_t> MapLogosPath;
};

// The root "MapProduct". Family file paths are relative to the bundle folder.
class Family_t : public xml::Wildcard_t
{
public:
    Family_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    xml::XercesString_t LocalName() const override { return u"MapProduct"; }
    void AttachChildNodes(xml::DomElement_t& element) const override;

    String_t Name;
    xml::Optional_t<PositiveInteger_t> InstallationID;
    xml::Optional_t<PositiveInteger_t> DataVersion;
    DataFormat_t DataFormat;
    xml::Optional_t<PositiveInteger_t> ID;
    xml::Optional_t<String_t> IDX;
    xml::Optional_t<String_t> MDR;
    xml::Optional_t<String_t> TRF;
    xml::Optional_t<String_t> TYP;
    xml::Vector_t<Product_t> SubProduct;
};

// gXmlNamespace with the given schema resource and the factory of "MapProduct".
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema);
} // namespace mp1
