#pragma once
// The binding of the device description file "/Orvelt/OrveltDevice.xml". Versions 1 and 2
// have one element tree and differ only in their namespace, so the classes are written once
// here, on a tag of the version's schema, and named in MSTOR1 and MSTOR2
// (odx_OrveltDevicev1.h, odx_OrveltDevicev2.h).
//
// Each class reads its element's children by their qualified name in the element's own
// prefix and writes them back in schema order through AttachChildNodes. Required children
// are held by value, optional ones in xml::Optional_t, repeated ones in xml::Vector_t;
// nothing is filled in. Copies are deep, except that extension elements are shared. The
// reading constructors expect a document valid against the version's schema; a required
// child they cannot find throws odx::InvalidOrveltDeviceFile_t.

#include "ODX/odx_XmlBinding.h"

#include "XML/xml_Optional.h"
#include "XML/xml_Wildcard.h"

#include <string>

namespace odx::detail
{
using String_t = xml::SchemaBuiltIn_t<xml::stringConverter_t>;
using UnsignedInt_t = xml::SchemaBuiltIn_t<xml::unsignedIntConverter_t>;
using UnsignedShort_t = xml::SchemaBuiltIn_t<xml::unsignedShortConverter_t>;
using UnsignedByte_t = xml::SchemaBuiltIn_t<xml::unsignedByteConverter_t>;
using Boolean_t = xml::SchemaBuiltIn_t<xml::booleanConverter_t>;

// The string types of the schema, one type each.
template <class Schema> struct PartNumberType_t;
template <class Schema> struct NonZeroTokenType_t;
template <class Schema> struct TransferDirectionType_t;
template <class Schema> using PartNumber_t = XmlString_t<PartNumberType_t<Schema>>;
template <class Schema> using NonZeroToken_t = XmlString_t<NonZeroTokenType_t<Schema>>;
template <class Schema> using TransferDirection_t = XmlString_t<TransferDirectionType_t<Schema>>;

template <class Schema> class Model_t : public xml::Element_t
{
public:
    Model_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    PartNumber_t<Schema> PartNumber;
    UnsignedShort_t SoftwareVersion;
    NonZeroToken_t<Schema> Description;
    xml::Optional_t<Extensions_t<Schema>> Extensions;
};

template <class Schema> class Specification_t : public xml::Element_t
{
public:
    Specification_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Optional_t<NonZeroToken_t<Schema>> Identifier;
    xml::Optional_t<String_t> Documentation;
};

template <class Schema> class Location_t : public xml::Element_t
{
public:
    Location_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    // A URI path relative to the volume root.
    xml::Optional_t<String_t> Path;
    xml::Optional_t<String_t> BaseName;
    String_t FileExtension;
    xml::Optional_t<Extensions_t<Schema>> Extensions;
};

template <class Schema> class File_t : public xml::Element_t
{
public:
    File_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    Specification_t<Schema> Specification;
    Location_t<Schema> Location;
    // "InputToUnit", "OutputFromUnit" or "InputOutput", in any case.
    TransferDirection_t<Schema> TransferDirection;
};

template <class Schema> class DataType_t : public xml::Element_t
{
public:
    DataType_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    NonZeroToken_t<Schema> Name;
    xml::Vector_t<File_t<Schema>> File;
    xml::Optional_t<Extensions_t<Schema>> Extensions;
};

template <class Schema> class Version_t : public xml::Element_t
{
public:
    Version_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    UnsignedShort_t Major;
    UnsignedShort_t Minor;
};

template <class Schema> class UpdateFile_t : public xml::Element_t
{
public:
    UpdateFile_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    PartNumber_t<Schema> PartNumber;
    Version_t<Schema> Version;
    xml::Optional_t<String_t> Description;
    xml::Optional_t<String_t> Path;
    xml::Optional_t<String_t> FileName;
};

template <class Schema> class MassStorageMode_t : public xml::Element_t
{
public:
    MassStorageMode_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Vector_t<DataType_t<Schema>> DataType;
    xml::Vector_t<UpdateFile_t<Schema>> UpdateFile;
    xml::Optional_t<Extensions_t<Schema>> Extensions;
};

// "Link" and "Transport": the attribute "Id" only.
template <class Schema> class Protocol_t : public xml::Element_t
{
public:
    Protocol_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    UnsignedShort_t Id;
};

// "Application": the attribute "Id" and the data record types used with it.
template <class Schema> class AppProtocol_t : public xml::Element_t
{
public:
    AppProtocol_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    UnsignedShort_t Id;
    xml::Vector_t<UnsignedShort_t> DataType;
};

template <class Schema> class Protocols_t : public xml::Element_t
{
public:
    Protocols_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Optional_t<Protocol_t<Schema>> Link;
    xml::Vector_t<AppProtocol_t<Schema>> Application;
    xml::Optional_t<Protocol_t<Schema>> Transport;
};

template <class Schema> class MemoryRegion_t : public xml::Element_t
{
public:
    MemoryRegion_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    UnsignedByte_t Id;
    xml::Optional_t<Version_t<Schema>> Version;
    xml::Optional_t<String_t> Description;
    xml::Optional_t<PartNumber_t<Schema>> PartNumber;
    xml::Optional_t<Boolean_t> IsErased;
    xml::Optional_t<Boolean_t> IsRemoved;
    xml::Optional_t<Boolean_t> IsUserUpdateable;
    xml::Optional_t<Extensions_t<Schema>> Extensions;
};

// Kept and written back whole; nothing interprets it.
template <class Schema> class OrveltMode_t : public xml::Element_t
{
public:
    OrveltMode_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    Protocols_t<Schema> Protocols;
    xml::Vector_t<MemoryRegion_t<Schema>> MemoryRegion;
    xml::Optional_t<Extensions_t<Schema>> Extensions;
};

// The root element "Device".
template <class Schema> class Device_t : public xml::Wildcard_t
{
public:
    Device_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    xml::XercesString_t LocalName() const override;
    void AttachChildNodes(xml::DomElement_t& element) const override;

    Model_t<Schema> Model;
    UnsignedInt_t Id;
    xml::Optional_t<String_t> DisplayName;
    xml::Optional_t<MassStorageMode_t<Schema>> MassStorageMode;
    xml::Optional_t<OrveltMode_t<Schema>> OrveltMode;
    xml::Optional_t<Extensions_t<Schema>> Extensions;
};
} // namespace odx::detail

// The names of a version's classes in its namespace, on the tag of its schema: Device_t,
// Model_t, ... TransferDirection_t.
#define ODX_DESCRIPTION_CLASS_NAMES(Schema)                                                        \
    using Device_t = odx::detail::Device_t<Schema>;                                                \
    using Model_t = odx::detail::Model_t<Schema>;                                                  \
    using MassStorageMode_t = odx::detail::MassStorageMode_t<Schema>;                              \
    using DataType_t = odx::detail::DataType_t<Schema>;                                            \
    using File_t = odx::detail::File_t<Schema>;                                                    \
    using Specification_t = odx::detail::Specification_t<Schema>;                                  \
    using Location_t = odx::detail::Location_t<Schema>;                                            \
    using UpdateFile_t = odx::detail::UpdateFile_t<Schema>;                                        \
    using Version_t = odx::detail::Version_t<Schema>;                                              \
    using OrveltMode_t = odx::detail::OrveltMode_t<Schema>;                                        \
    using Protocols_t = odx::detail::Protocols_t<Schema>;                                          \
    using AppProtocol_t = odx::detail::AppProtocol_t<Schema>;                                      \
    using Protocol_t = odx::detail::Protocol_t<Schema>;                                            \
    using MemoryRegion_t = odx::detail::MemoryRegion_t<Schema>;                                    \
    using Extensions_t = odx::Extensions_t<Schema>;                                                \
    using PartNumber_t = odx::detail::PartNumber_t<Schema>;                                        \
    using NonZeroToken_t = odx::detail::NonZeroToken_t<Schema>;                                    \
    using TransferDirection_t = odx::detail::TransferDirection_t<Schema>;

namespace odx
{
// Writes the description to a temporary file beside path and renames it over the file
// there, so that a failed write leaves the old description whole. Throws win::FileError_t
// (win::FileWriteProtectError_t on a read-only volume) or the XML writer's exceptions.
void WriteDeviceDescription(const xml::Wildcard_t& description, const std::wstring& path);
// A copy of the description with its DisplayName set (added when absent), written over the
// file at path as WriteDeviceDescription does. Everything else passes through, except
// comments, layout, extension elements without a factory and the lexical form of numbers
// and booleans.
template <class Schema>
void RenameDeviceDescription(const detail::Device_t<Schema>& description, const std::wstring& name,
                             const std::wstring& path);
} // namespace odx
