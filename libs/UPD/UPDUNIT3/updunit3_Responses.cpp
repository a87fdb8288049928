/*
 * Reads and writes the unit update answer and registers the protocol's two root elements. Parsing
 * runs downwards: the root collects its Response elements, each of these its Update elements, and
 * each update builds its one file entry. Writing goes the same way through AttachChildNodes.
 * Mandatory children are fetched with RequiredElement and optional ones with FindElementByName,
 * whose result goes straight into an Optional_t, so a child's kind must agree between its lookup
 * and its member type.
 */
#include "UPD/UPDUNIT3/updunit3_Responses.h"

#include "UPD/UPDUNIT3/updunit3_Requests.h"

namespace updunit3
{
DownloadFile_t::DownloadFile_t(const upd::String_t& location, const KiloBytes_t& size,
                               const xml::Optional_t<upd::String_t>& md5Sum)
    : Location(location), Size(size), MD5Sum(md5Sum)
{
}

// Location and Size have to be present, while an answer without MD5Sum still yields a file entry,
// with that member empty.
DownloadFile_t::DownloadFile_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Location(upd::RequiredElement(node, L"Location"), stream),
      Size(upd::RequiredElement(node, L"Size"), stream),
      MD5Sum(xml::FindElementByName(node, L"MD5Sum"), stream)
{
}

void DownloadFile_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Location.AttachNodeTree(element, L"Location");
    Size.AttachNodeTree(element, L"Size");
    MD5Sum.AttachNodeTree(element, L"MD5Sum");
}

Update_t::Update_t(const NonEmptyString_t& description, const RegionId_t& requestedRegionId,
                   const xml::Optional_t<upd::String_t>& additionalInfo, const Version_t& version,
                   const xml::Optional_t<NonEmptyString_t>& changeDescription,
                   const xml::Optional_t<NonEmptyString_t>& notes, const DownloadFile_t& updateFile)
    : Description(description), RequestedRegionId(requestedRegionId),
      AdditionalInfo(additionalInfo), Version(version), ChangeDescription(changeDescription),
      Notes(notes), UpdateFile(updateFile)
{
}

// AdditionalInfo, ChangeDescription and Notes may be missing from an update; the other four
// children are looked up as required.
Update_t::Update_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Description(upd::RequiredElement(node, L"Description"), stream),
      RequestedRegionId(upd::RequiredElement(node, L"RequestedRegionId"), stream),
      AdditionalInfo(xml::FindElementByName(node, L"AdditionalInfo"), stream),
      Version(upd::RequiredElement(node, L"Version"), stream),
      ChangeDescription(xml::FindElementByName(node, L"ChangeDescription"), stream),
      Notes(xml::FindElementByName(node, L"Notes"), stream),
      UpdateFile(upd::RequiredElement(node, L"UpdateFile"), stream)
{
}

// Optional children are written between required ones, because the schema order counts and not the
// kind: AdditionalInfo comes before Version, Notes before UpdateFile.
void Update_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Description.AttachNodeTree(element, L"Description");
    RequestedRegionId.AttachNodeTree(element, L"RequestedRegionId");
    AdditionalInfo.AttachNodeTree(element, L"AdditionalInfo");
    Version.AttachNodeTree(element, L"Version");
    ChangeDescription.AttachNodeTree(element, L"ChangeDescription");
    Notes.AttachNodeTree(element, L"Notes");
    UpdateFile.AttachNodeTree(element, L"UpdateFile");
}

Response_t::Response_t(const PartNumber_t& requestedPartNumber,
                       const upd::String_t& licenseLocation,
                       const xml::Optional_t<upd::String_t>& additionalInfo,
                       const xml::Vector_t<Update_t>& updates)
    : RequestedPartNumber(requestedPartNumber), LicenseLocation(licenseLocation),
      AdditionalInfo(additionalInfo), Update(updates)
{
}

// LicenseLocation is required here, unlike in the PC protocol's Response, which has no such
// element.
Response_t::Response_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : RequestedPartNumber(upd::RequiredElement(node, L"RequestedPartNumber"), stream),
      LicenseLocation(upd::RequiredElement(node, L"LicenseLocation"), stream),
      AdditionalInfo(xml::FindElementByName(node, L"AdditionalInfo"), stream),
      Update(upd::ReadElements<Update_t>(node, L"Update", stream))
{
}

void Response_t::AttachChildNodes(xml::DomElement_t& element) const
{
    RequestedPartNumber.AttachNodeTree(element, L"RequestedPartNumber");
    LicenseLocation.AttachNodeTree(element, L"LicenseLocation");
    AdditionalInfo.AttachNodeTree(element, L"AdditionalInfo");
    Update.AttachNodeTrees(element, L"Update");
}

Responses_t::Responses_t(const xml::Vector_t<Response_t>& responses,
                         const xml::OptXercesString_t& schemaLocation,
                         const xml::OptXercesString_t& prefix)
    : xml::Wildcard_t(gXmlNamespace, schemaLocation, prefix), Response(responses)
{
}

// The base is given the node itself, so gXmlNamespace is not passed in as it is for an answer
// built in memory.
Responses_t::Responses_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(node), Response(upd::ReadElements<Response_t>(node, L"Response", stream))
{
}

void Responses_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Response.AttachNodeTrees(element, L"Response");
}

// Both root types go into one table, which is why the request header is needed here as well; a
// document with either root can then be read with the same namespaces.
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    return upd::NamespaceTable<Requests_t, Responses_t>(gXmlNamespace, schema);
}
} // namespace updunit3
