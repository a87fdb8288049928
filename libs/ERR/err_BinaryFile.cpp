/*
 * Turns embedded files into DOM nodes: each AttachChildNodes hands its members in turn to the
 * element it is given, so the order of the calls decides the order of the children.
 */
#include "ERR/err_BinaryFile.h"

#include "ERR/err_SchemaNamespace.h"

namespace bf1
{
const xml::XercesString_t gXmlNamespace = err::SchemaNamespace(L"/xmlschemas/BinaryFile/v1");

void Extensions_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Wildcards.MakeWildcardNodes(element);
}

File_t::File_t(const std::vector<std::uint8_t>& binary) : Binary(binary) {}

void File_t::AttachChildNodes(xml::DomElement_t& element) const
{
    Binary.AttachNodeTree(element, L"Binary");
    FileName.AttachNodeTree(element, L"FileName");
    Description.AttachNodeTree(element, L"Description");
    Extensions.AttachNodeTree(element, L"Extensions");
}

// The namespace is fixed here, so a caller chooses only prefix and schema location. The base class
// takes the schema location before the prefix, the reverse of the order of this constructor's
// parameters.
BinaryFile_t::BinaryFile_t(const xml::Vector_t<File_t>& files,
                           const xml::Optional_t<Extensions_t>& extensions,
                           const xml::OptXercesString_t& prefix,
                           const xml::OptXercesString_t& schemaLocation)
    : xml::Wildcard_t(gXmlNamespace, schemaLocation, prefix), File(files), Extensions(extensions)
{
}

xml::XercesString_t BinaryFile_t::LocalName() const
{
    return u"BinaryFile";
}

void BinaryFile_t::AttachChildNodes(xml::DomElement_t& element) const
{
    File.AttachNodeTrees(element, L"File");
    Extensions.AttachNodeTree(element, L"Extensions");
}
} // namespace bf1
