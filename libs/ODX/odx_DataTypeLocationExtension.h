#pragma once
// The data-type location extension of a device description: a path outside the usual folder
// layout for the files of one data type, an extension element of a "Location"'s
// "Extensions".

#include "ODX/odx_OrveltDevice.h"

namespace dtlx1
{
// The schema host and "/xmlschemas/OrveltDeviceExtensions/DataTypeLocation/v1".
extern const xml::XercesString_t gXmlNamespace;

struct Schema_t;
using Extensions_t = odx::Extensions_t<Schema_t>;

class DataTypeLocationExtension_t : public xml::Wildcard_t
{
public:
    DataTypeLocationExtension_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    xml::XercesString_t LocalName() const override;
    void AttachChildNodes(xml::DomElement_t& element) const override;

    // A URI path with percent escapes, kept as written.
    odx::detail::String_t ExternalPath;
    xml::Optional_t<Extensions_t> Extensions;
};

// gXmlNamespace with the given schema resource and the factory of
// "DataTypeLocationExtension".
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema);
} // namespace dtlx1
