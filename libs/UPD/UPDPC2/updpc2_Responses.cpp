#include "UPD/UPDPC2/updpc2_Responses.h"

#include "UPD/UPDPC2/updpc2_Requests.h"

namespace updpc2
{
DownloadFile_t::DownloadFile_t(const upd::String_t& location, const KiloBytes_t& size)
    : Location(location), Size(size)
{
}

DownloadFile_t::DownloadFile_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : Location(upd::RequiredElement(node, L"Location"), stream),
      Size(upd::RequiredElement(node, L"Size"), stream)
{
}

void DownloadFile_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Location.AttachNodeTree(element, L"Location");
    Size.AttachNodeTree(element, L"Size");
}

Update_t::Update_t(const xml::Optional_t<upd::String_t>& additionalInfo, const Version_t& version,
                   const upd::String_t& changeDescriptionFile, const DownloadFile_t& updateFile)
    : AdditionalInfo(additionalInfo), Version(version),
      ChangeDescriptionFile(changeDescriptionFile), UpdateFile(updateFile)
{
}

Update_t::Update_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : AdditionalInfo(xml::FindElementByName(node, L"AdditionalInfo"), stream),
      Version(upd::RequiredElement(node, L"Version"), stream),
      ChangeDescriptionFile(upd::RequiredElement(node, L"ChangeDescriptionFile"), stream),
      UpdateFile(upd::RequiredElement(node, L"UpdateFile"), stream)
{
}

void Update_t::AttachChildNodes(xml::DomElement_t& element) const
{
    AdditionalInfo.AttachNodeTree(element, L"AdditionalInfo");
    Version.AttachNodeTree(element, L"Version");
    ChangeDescriptionFile.AttachNodeTree(element, L"ChangeDescriptionFile");
    UpdateFile.AttachNodeTree(element, L"UpdateFile");
}

Response_t::Response_t(const PartNumber_t& requestedPartNumber,
                       const xml::Optional_t<upd::String_t>& additionalInfo,
                       const xml::Vector_t<Update_t>& updates)
    : RequestedPartNumber(requestedPartNumber), AdditionalInfo(additionalInfo), Update(updates)
{
}

Response_t::Response_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : RequestedPartNumber(upd::RequiredElement(node, L"RequestedPartNumber"), stream),
      AdditionalInfo(xml::FindElementByName(node, L"AdditionalInfo"), stream),
      Update(upd::ReadElements<Update_t>(node, L"Update", stream))
{
}

void Response_t::AttachChildNodes(xml::DomElement_t& element) const
{
    RequestedPartNumber.AttachNodeTree(element, L"RequestedPartNumber");
    AdditionalInfo.AttachNodeTree(element, L"AdditionalInfo");
    Update.AttachNodeTrees(element, L"Update");
}

Responses_t::Responses_t(const xml::Vector_t<Response_t>& responses,
                         const xml::OptXercesString_t& schemaLocation,
                         const xml::OptXercesString_t& prefix)
    : xml::Wildcard_t(gXmlNamespace, schemaLocation, prefix), Response(responses)
{
}

Responses_t::Responses_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(node), Response(upd::ReadElements<Response_t>(node, L"Response", stream))
{
}

void Responses_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Response.AttachNodeTrees(element, L"Response");
}

xml::Namespaces_t Namespaces(const win::ResourceId_t& schema)
{
    return upd::NamespaceTable<Requests_t, Responses_t>(gXmlNamespace, schema);
}
} // namespace updpc2
