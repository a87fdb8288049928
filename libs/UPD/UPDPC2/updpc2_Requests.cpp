#include "UPD/UPDPC2/updpc2_Requests.h"

namespace updpc2
{
Request_t::Request_t(const PartNumber_t& partNumber, const Version_t& version,
                     const upd::UnsignedShort_t& languageId)
    : PartNumber(partNumber), Version(version), LanguageID(languageId)
{
}

Request_t::Request_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : PartNumber(upd::RequiredElement(node, L"PartNumber"), stream),
      Version(upd::RequiredElement(node, L"Version"), stream),
      LanguageID(upd::RequiredElement(node, L"LanguageID"), stream)
{
}

void Request_t::AttachChildNodes(xml::DomElement_t& element) const
{
    PartNumber.AttachNodeTree(element, L"PartNumber");
    Version.AttachNodeTree(element, L"Version");
    LanguageID.AttachNodeTree(element, L"LanguageID");
}

Requests_t::Requests_t(const xml::Vector_t<Request_t>& requests,
                       const xml::OptXercesString_t& schemaLocation,
                       const xml::OptXercesString_t& prefix)
    : xml::Wildcard_t(gXmlNamespace, schemaLocation, prefix), Request(requests)
{
}

Requests_t::Requests_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(node), Request(upd::ReadElements<Request_t>(node, L"Request", stream))
{
}

void Requests_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Request.AttachNodeTrees(element, L"Request");
}
} // namespace updpc2
