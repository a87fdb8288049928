#pragma once
// The unit update answer: one Response per requested product, listing the region updates
// the server offers, each with a description, its version, optional notes and the file to
// download with its size and digest.

#include "UPD/UPDUNIT3/updunit3_Types.h"

#include "XML/xml_Optional.h"
#include "XML/xml_Wildcard.h"

namespace updunit3
{
// The element "UpdateFile".
class DownloadFile_t : public xml::Element_t
{
public:
    DownloadFile_t(const upd::String_t& location, const KiloBytes_t& size,
                   const xml::Optional_t<upd::String_t>& md5Sum);
    DownloadFile_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    upd::String_t Location;
    KiloBytes_t Size;
    xml::Optional_t<upd::String_t> MD5Sum;
};

class Update_t : public xml::Element_t
{
public:
    Update_t(const NonEmptyString_t& description, const RegionId_t& requestedRegionId,
             const xml::Optional_t<upd::String_t>& additionalInfo, const Version_t& version,
             const xml::Optional_t<NonEmptyString_t>& changeDescription,
             const xml::Optional_t<NonEmptyString_t>& notes, const DownloadFile_t& updateFile);
    Update_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    NonEmptyString_t Description;
    RegionId_t RequestedRegionId;
    xml::Optional_t<upd::String_t> AdditionalInfo;
    Version_t Version;
    xml::Optional_t<NonEmptyString_t> ChangeDescription;
    xml::Optional_t<NonEmptyString_t> Notes;
    DownloadFile_t UpdateFile;
};

class Response_t : public xml::Element_t
{
public:
    Response_t(const PartNumber_t& requestedPartNumber, const upd::String_t& licenseLocation,
               const xml::Optional_t<upd::String_t>& additionalInfo,
               const xml::Vector_t<Update_t>& updates);
    Response_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    PartNumber_t RequestedPartNumber;
    upd::String_t LicenseLocation;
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
} // namespace updunit3
