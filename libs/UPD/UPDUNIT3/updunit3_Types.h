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

// 006-B1234-00.
class PartNumber_t : public upd::RestrictedString_t<upd::PartNumberRule_t>
{
public:
    using upd::RestrictedString_t<upd::PartNumberRule_t>::RestrictedString_t;
};

// "Serial", "USB" or "Card".
class TransferType_t : public upd::RestrictedString_t<upd::TransferTypeRule_t>
{
public:
    using upd::RestrictedString_t<upd::TransferTypeRule_t>::RestrictedString_t;
};

// "Internal", "Alpha", "Beta" or "Release".
class BuildType_t : public upd::RestrictedString_t<upd::BuildTypeRule_t>
{
public:
    using upd::RestrictedString_t<upd::BuildTypeRule_t>::RestrictedString_t;
};

// At least one character.
class NonEmptyString_t : public upd::RestrictedString_t<upd::NonEmptyRule_t>
{
public:
    using upd::RestrictedString_t<upd::NonEmptyRule_t>::RestrictedString_t;
};

// Signed 8 bits, written in decimal: a region number of 200 is written as -56.
class RegionId_t : public xml::SchemaBuiltIn_t<xml::byteConverter_t>
{
public:
    using xml::SchemaBuiltIn_t<xml::byteConverter_t>::SchemaBuiltIn_t;
};

class KiloBytes_t : public xml::SchemaBuiltIn_t<xml::unsignedIntConverter_t>
{
public:
    using xml::SchemaBuiltIn_t<xml::unsignedIntConverter_t>::SchemaBuiltIn_t;
};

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
