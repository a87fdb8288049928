#pragma once
// The PC update request: one Request per part number with the version the asker has.

#include "UPD/UPDPC2/updpc2_Types.h"

#include "XML/xml_Wildcard.h"

namespace updpc2
{
class Request_t : public xml::Element_t
{
public:
    Request_t(const PartNumber_t& partNumber, const Version_t& version,
              const upd::UnsignedShort_t& languageId);
    Request_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    PartNumber_t PartNumber;
    Version_t Version;
    upd::UnsignedShort_t LanguageID;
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
} // namespace updpc2
