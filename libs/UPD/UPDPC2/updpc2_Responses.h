#pragma once
// The PC update answer: one Response per requested part number, each listing the updates
// the server offers with their versions, change descriptions and files.

#include "UPD/UPDPC2/updpc2_Types.h"

#include "XML/xml_Optional.h"
#include "XML/xml_Wildcard.h"

namespace updpc2
{
// The element "UpdateFile".
class DownloadFile_t : public xml::Element_t
{
public:
    DownloadFile_t(const upd::String_t& location, const KiloBytes_t& size);
    DownloadFile_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    upd::String_t Location;
    KiloBytes_t Size;
};

class Update_t : public xml::Element_t
{
public:
    Update_t(const xml::Optional_t<upd::String_t>& additionalInfo, const Version_t& version,
             const upd::String_t& changeDescriptionFile, const DownloadFile_t& updateFile);
    Update_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Optional_t<upd::String_t> AdditionalInfo;
    Version_t Version;
    upd::String_t ChangeDescriptionFile;
    DownloadFile_t UpdateFile;
};

class Response_t : public xml::Element_t
{
public:
    Response_t(const PartNumber_t& requestedPartNumber,
               const xml::Optional_t<upd::String_t>& additionalInfo,
               const xml::Vector_t<Update_t>& updates);
    Response_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    PartNumber_t RequestedPartNumber;
    xml::Optional_t<upd::String_t> AdditionalInfo;
    xml::Vector_t<Update_t> Update;
};

// The root "Responses", always in gXmlNamespace.
class Responses_t : public xml::Wildcard_t
{
public:
    Responses_t(const xml::Vector_t<Response_t>& responses,
                const xml::OptXercesString_t& schemaLocation, const xml::OptXercesString_t& prefix);
    Responses_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    xml::XercesString_t LocalName() const override { return u"Responses"; }
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Vector_t<Response_t> Response;
};

// gXmlNamespace with the given schema resource and the factories of "Requests" and
// "Responses".
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema);
} // namespace updpc2
