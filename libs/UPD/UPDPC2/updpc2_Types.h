#pragma once
// The PC update protocol's namespace and the types that its request and its answer share.
//
// Every class reads its element's children by their name in the element's own prefix and
// writes them back in schema order through AttachChildNodes: required children as values,
// optional ones in xml::Optional_t, repeated ones in xml::Vector_t.

#include "UPD/upd_XmlBinding.h"

#include "XML/xml_Element.h"

namespace updpc2
{
// The schema host and "/xmlschemas/PcSoftwareUpdate/v2".
extern const xml::XercesString_t gXmlNamespace;
// The schema's address on the schema host, given as the schema location of answers written
// back.
extern const xml::XercesString_t gSchemaLocation;

using PartNumber_t = upd::PartNumber_t;
using BuildType_t = upd::BuildType_t;
using KiloBytes_t = upd::KiloBytes_t;

// Filled member by member.
class Version_t : public xml::Element_t
{
public:
    Version_t() = default;
    Version_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    upd::UnsignedShort_t VersionMajor;
    upd::UnsignedShort_t VersionMinor;
    upd::UnsignedShort_t BuildMajor;
    upd::UnsignedShort_t BuildMinor;
    BuildType_t BuildType;
};
} // namespace updpc2
