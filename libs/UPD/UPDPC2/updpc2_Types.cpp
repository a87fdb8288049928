/*
 * Builds the PC protocol's namespace and schema address from the schema host at program start, and
 * turns a version of five required children into an element and back.
 */
#include "UPD/UPDPC2/updpc2_Types.h"

namespace updpc2
{
const xml::XercesString_t gXmlNamespace = upd::SchemaNamespace(L"/xmlschemas/PcSoftwareUpdate/v2");
const xml::XercesString_t gSchemaLocation =
    upd::SchemaNamespace(L"/xmlschemas/PcSoftwareUpdatev2.xsd");

Version_t::Version_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : VersionMajor(upd::RequiredElement(node, L"VersionMajor"), stream),
      VersionMinor(upd::RequiredElement(node, L"VersionMinor"), stream),
      BuildMajor(upd::RequiredElement(node, L"BuildMajor"), stream),
      BuildMinor(upd::RequiredElement(node, L"BuildMinor"), stream),
      BuildType(upd::RequiredElement(node, L"BuildType"), stream)
{
}

// The schema fixes the order of the children, so a new member needs its line here in the same
// place as in the constructor.
void Version_t::AttachChildNodes(xml::DomElement_t& element) const
{
    VersionMajor.AttachNodeTree(element, L"VersionMajor");
    VersionMinor.AttachNodeTree(element, L"VersionMinor");
    BuildMajor.AttachNodeTree(element, L"BuildMajor");
    BuildMinor.AttachNodeTree(element, L"BuildMinor");
    BuildType.AttachNodeTree(element, L"BuildType");
}
} // namespace updpc2
