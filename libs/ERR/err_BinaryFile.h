#pragma once
// The write-only binding of the maker's binary-file schema: files embedded in Base64, as an
// extension element of an error report's "Extra".

#include "XML/xml_Element.h"
#include "XML/xml_Optional.h"
#include "XML/xml_SchemaBuiltIn.h"
#include "XML/xml_Vector.h"
#include "XML/xml_Wildcard.h"
#include "XML/xml_Wildcards.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bf1
{
// The schema host and "/xmlschemas/BinaryFile/v1".
extern const xml::XercesString_t gXmlNamespace;

// Only extension elements of other namespaces.
class Extensions_t : public xml::Element_t
{
public:
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Wildcards_t Wildcards;
};

class File_t : public xml::Element_t
{
public:
    explicit File_t(const std::vector<std::uint8_t>& binary);
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::SchemaBuiltIn_t<xml::base64BinaryConverter_t> Binary;
    xml::Optional_t<xml::SchemaBuiltIn_t<xml::stringConverter_t>> FileName;
    xml::Optional_t<xml::SchemaBuiltIn_t<xml::stringConverter_t>> Description;
    xml::Optional_t<Extensions_t> Extensions;
};

// Declares its namespace as its own default namespace; its children follow it.
class BinaryFile_t : public xml::Wildcard_t
{
public:
    explicit BinaryFile_t(const xml::Vector_t<File_t>& files,
                          const xml::Optional_t<Extensions_t>& extensions = {},
                          const xml::OptXercesString_t& prefix = {},
                          const xml::OptXercesString_t& schemaLocation = {});
    xml::XercesString_t LocalName() const override;
    void AttachChildNodes(xml::DomElement_t& element) const override;

    xml::Vector_t<File_t> File;
    xml::Optional_t<Extensions_t> Extensions;
};
} // namespace bf1
