/*
 * Reads and writes the unit update request, nesting from the root through one Request per product
 * to its regions. Each type's reading constructor hands its element's children to the members' own
 * constructors, and AttachChildNodes walks the same tree in the other direction, so both must name
 * the same elements.
 */
#include "UPD/UPDUNIT3/updunit3_Requests.h"

namespace updunit3
{
Region_t::Region_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : RegionId(upd::RequiredElement(node, L"RegionId"), stream),
      Version(upd::RequiredElement(node, L"Version"), stream)
{
}

void Region_t::AttachChildNodes(xml::DomElement_t& element) const
{
    RegionId.AttachNodeTree(element, L"RegionId");
    Version.AttachNodeTree(element, L"Version");
}

Request_t::Request_t(const PartNumber_t& partNumber, const TransferType_t& transferType,
                     const xml::Vector_t<Region_t>& regions)
    : PartNumber(partNumber), TransferType(transferType), Region(regions)
{
}

// Members are initialised in the order the header declares them, whatever the order of this list.
Request_t::Request_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : PartNumber(upd::RequiredElement(node, L"PartNumber"), stream),
      TransferType(upd::RequiredElement(node, L"TransferType"), stream),
      Region(upd::ReadElements<Region_t>(node, L"Region", stream))
{
}

void Request_t::AttachChildNodes(xml::DomElement_t& element) const
{
    PartNumber.AttachNodeTree(element, L"PartNumber");
    TransferType.AttachNodeTree(element, L"TransferType");
    Region.AttachNodeTrees(element, L"Region");
}

Requests_t::Requests_t(const xml::Vector_t<Request_t>& requests,
                       const xml::OptXercesString_t& schemaLocation,
                       const xml::OptXercesString_t& prefix)
    : xml::Wildcard_t(gXmlNamespace, schemaLocation, prefix), Request(requests)
{
}

// The base is built from the parsed node here, while the other constructor passes gXmlNamespace
// itself.
Requests_t::Requests_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : xml::Wildcard_t(node), Request(upd::ReadElements<Request_t>(node, L"Request", stream))
{
}

void Requests_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Request.AttachNodeTrees(element, L"Request");
}
} // namespace updunit3
