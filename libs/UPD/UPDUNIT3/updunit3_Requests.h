#pragma once
// The unit update request: one Request per device product with its part number, the way
// files reach the device and the regions it holds with their versions.

#include "UPD/UPDUNIT3/updunit3_Types.h"

#include "XML/xml_Wildcard.h"

namespace updunit3
{
// Filled member by member.
class Region_t : public xml::Element_t
{
public:
    Region_t() = default;
    Region_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    RegionId_t RegionId;
    Version_t Version;
};

class Request_t : public xml::Element_t
{
public:
    Request_t(const PartNumber_t& partNumber, const TransferType_t& transferType,
              const xml::Vector_t<Region_t>& regions);
    Request_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    PartNumber_t PartNumber;
    TransferType_t TransferType;
    xml::Vector_t<Region_t> Region;
};

// The root "Requests", always in gXmlNamespace.
class Requests_t : public xml::Wildcard_t
{
public:
    Requests_t(const xml::Vector_t<Request_t>& requests,
               const xml::OptXercesString_t& schemaLocation, const xml::OptXercesString_t& prefix);
    Requests_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    xml::XercesString_t LocalName() const override { return u"Requests"; }
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Vector_t<Request_t> Request;
};
} // namespace updunit3
