/*
 * Builds the version 1 reader either on a document that is already read or by reading the file
 * itself, in which case XML errors become communications errors.
 */
#include "ODX/odx_OrveltDeviceFilev1.h"

#include "ODX/odx_CustomMapsExtension.h"

#include "XML/xml_Exception.h"

namespace odx
{
OrveltDeviceFilev1_t::OrveltDeviceFilev1_t(const xml::Document_t& document,
                                           const std::wstring& path)
    : OrveltDeviceFile_t(document, path)
{
}

OrveltDeviceFilev1_t::OrveltDeviceFilev1_t(const std::wstring& path) : OrveltDeviceFile_t(path)
{
    const xml::Namespaces_t base = MSTOR1::Namespaces(win::ResourceId_t(L"OrveltDevicev1.xsd"));
    xml::Namespaces_t withMaps = base;
    withMaps.merge(mstorcm1::Namespaces(win::ResourceId_t(L"CustomMapsExtension.xsd")));
    try
    {
        ReadInTwoPasses(*this, path, withMaps, base);
    }
    catch (const xml::Exception_t& error)
    {
        throw glo::CommunicationsError_t(__FILE__, __LINE__, error.Reason());
    }
    // The base constructor stored just the path, so the root can be checked only now that the
    // document is filled.
    CheckRoot();
}
} // namespace odx
