#pragma once
// The device extension of a device description, versions 1 and 2: an extension element of
// "Device"/"Extensions" (the same local name "DeviceExtension" in two namespaces). Read and
// written as the description's classes are (odx_OrveltDevice.h); nothing here interprets
// the values.

#include "ODX/odx_OrveltDevice.h"

namespace mstordx1
{
// The schema host and "/xmlschemas/OrveltDeviceExtensions/v1".
extern const xml::XercesString_t gXmlNamespace;

class DeviceExtension_t : public xml::Wildcard_t
{
public:
    DeviceExtension_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    xml::XercesString_t LocalName() const override;
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Optional_t<odx::detail::UnsignedInt_t> Ifix;
};

// gXmlNamespace with the given schema resource and the factory of "DeviceExtension".
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema);
} // namespace mstordx1

namespace mstordx2
{
// The schema host and "/xmlschemas/OrveltDeviceExtensions/v2".
extern const xml::XercesString_t gXmlNamespace;

// Names this schema in the shared class templates.
struct Schema_t;

struct PhoneNumberType_t;
struct IMEIType_t;
struct IMSIType_t;
using PhoneNumber_t = odx::XmlString_t<PhoneNumberType_t>;
using IMEI_t = odx::XmlString_t<IMEIType_t>;
using IMSI_t = odx::XmlString_t<IMSIType_t>;
using NonZeroToken_t = odx::detail::NonZeroToken_t<Schema_t>;
using Extensions_t = odx::Extensions_t<Schema_t>;
// The same shape as the description's "Location".
using Location_t = odx::detail::Location_t<Schema_t>;

// A named item with the places of its files.
class ActiveItem_t : public xml::Element_t
{
public:
    ActiveItem_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    NonZeroToken_t Name;
    xml::Vector_t<Location_t> Location;
    xml::Optional_t<Extensions_t> Extensions;
};

class DeviceExtension_t : public xml::Wildcard_t
{
public:
    DeviceExtension_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    xml::XercesString_t LocalName() const override;
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Optional_t<odx::detail::UnsignedInt_t> Ifix;
    xml::Optional_t<PhoneNumber_t> PhoneNumber;
    xml::Optional_t<IMEI_t> IMEI;
    xml::Optional_t<IMSI_t> IMSI;
    xml::Vector_t<ActiveItem_t> ActiveItem;
};

// gXmlNamespace with the given schema resource and the factory of "DeviceExtension".
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema);
} // namespace mstordx2
