#pragma once
// The custom-maps extension of a device description: limits for custom map images, an
// extension element of "Device"/"Extensions". Nothing here interprets the values.

#include "ODX/odx_OrveltDevice.h"

namespace mstorcm1
{
// The schema host and "/xmlschemas/OrveltDeviceExtensions/CustomMaps/v1".
extern const xml::XercesString_t gXmlNamespace;

struct Schema_t;
struct FileTypeType_t;
using FileType_t = odx::XmlString_t<FileTypeType_t>;
using Extensions_t = odx::Extensions_t<Schema_t>;

class CustomMapsExtension_t : public xml::Wildcard_t
{
public:
    CustomMapsExtension_t(const xercesc::DOMNode* node, xml::IStream_t& stream);
    xml::XercesString_t LocalName() const override;
    void AttachChildNodes(xml::DomElement_t& element) const override;

    // Bytes.
    xml::Optional_t<odx::detail::UnsignedInt_t> MaxImageFileSize;
    xml::Optional_t<odx::detail::UnsignedInt_t> MaxImages;
    // Pixels, width times height.
    xml::Optional_t<odx::detail::UnsignedInt_t> MaxImageResolution;
    // File name extensions without their dot.
    xml::Vector_t<FileType_t> AllowedFileType;
    xml::Optional_t<Extensions_t> Extensions;
};

// gXmlNamespace with the given schema resource and the factory of "CustomMapsExtension".
xml::Namespaces_t Namespaces(const win::ResourceId_t& schema);
} // namespace mstorcm1
