#pragma once
// The unit update protocol's namespace and the types that its request and its answer share.
//
// Every class reads its element's children by their name in the element's own prefix and
// writes them back in schema order through AttachChildNodes: required children as values,
// optional ones in xml::Optional_t, repeated ones in xml::Vector_t.

#include "UPD/upd_XmlBinding.h"

#include "XML/xml_Element.h"

namespace updunit3
{
// The schema host and "/xmlschemas/UnitSoftwareUpdate/v3".
extern const xml::XercesString_t gXmlNamespace;
// The schema's address on the schema host, given as the schema location of answers written
// back.
extern const xml::XercesString_t gSchemaLocation;

using PartNumber_t = upd::PartNumber_t;
using TransferType_t = upd::TransferType_t;
using BuildType_t = upd::BuildType_t;
using NonEmptyString_t = upd::NonEmptyString_t;

using KiloBytes_t = upd::KiloBytes_t;
// Signed 8 bits, written in decimal: a region number of 200 is written as -56.
using RegionId_t = xml::SchemaBuiltIn_t<xml::byteConverter_t>;

// Filled member by member.
class Version_t : public xml::Element_t
{
public:
    Version_t() = default;
    Version_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    upd::UnsignedShort_t VersionMajor;
    upd::UnsignedShort_t VersionMinor;
    BuildType_t BuildType;
};
} // namespace updunit3
