/*
 * Builds the unit protocol's namespace and schema address from the schema host at program start,
 * and converts its version between element and members.
 */
#include "UPD/UPDUNIT3/updunit3_Types.h"

namespace updunit3
{
const xml::XercesString_t gXmlNamespace =
    upd::SchemaNamespace(L"/xmlschemas/UnitSoftwareUpdate/v3");
const xml::XercesString_t gSchemaLocation =
    upd::SchemaNamespace(L"/xmlschemas/UnitSoftwareUpdatev3.xsd");

// Unlike the PC protocol's version, this one has no build numbers, just major, minor and build
// type.
Version_t::Version_t(const xercesc::DOMNode* node, xml::IStream_t& stream)
    : VersionMajor(upd::RequiredElement(node, L"VersionMajor"), stream),
      VersionMinor(upd::RequiredElement(node, L"VersionMinor"), stream),
      BuildType(upd::RequiredElement(node, L"BuildType"), stream)
{
}

void Version_t::AttachChildNodes(xml::DomElement_t& element) const
{
    VersionMajor.AttachNodeTree(element, L"VersionMajor");
    VersionMinor.AttachNodeTree(element, L"VersionMinor");
    BuildType.AttachNodeTree(element, L"BuildType");
}
} // namespace updunit3
