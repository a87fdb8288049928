/*
 * Builds two schema tables, has the file read into one document, and lets the C++ class bound to
 * the root element choose the reader, which then shares that document instead of reading the file
 * again. XML errors and a reader's communications errors both leave as the same exception type,
 * with their reason text kept.
 */
#include "ODX/odx_OrveltDeviceFileFactory.h"

#include "ODX/odx_CustomMapsExtension.h"
#include "ODX/odx_DataTypeLocationExtension.h"
#include "ODX/odx_DeviceExtension.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_OrveltDeviceFilev1.h"
#include "ODX/odx_OrveltDeviceFilev2.h"

#include "XML/xml_Exception.h"

namespace odx
{
glo::AutoPtr<OrveltDeviceFileIntf_t>
OrveltDeviceFileFactory_t::GetDeviceFile(const std::wstring& path) const
{
    xml::Namespaces_t base = MSTOR1::Namespaces(win::ResourceId_t(L"OrveltDevicev1.xsd"));
    base.merge(MSTOR2::Namespaces(win::ResourceId_t(L"OrveltDevicev2.xsd")));
    // Copied before the extensions are merged, so that base still holds just the two description
    // schemas for the second pass.
    xml::Namespaces_t all = base;
    all.merge(mstorcm1::Namespaces(win::ResourceId_t(L"CustomMapsExtension.xsd")));
    all.merge(mstordx1::Namespaces(win::ResourceId_t(L"OrveltDeviceExtensionv1.xsd")));
    all.merge(mstordx2::Namespaces(win::ResourceId_t(L"OrveltDeviceExtensionv2.xsd")));
    all.merge(dtlx1::Namespaces(win::ResourceId_t(L"DataTypeLocationExtension1.xsd")));

    xml::Document_t document;
    try
    {
        ReadInTwoPasses(document, path, all, base);
    }
    catch (const xml::Exception_t& error)
    {
        throw InvalidOrveltDeviceFile_t(__FILE__, __LINE__, error.Reason());
    }
    // A borrowed pointer, valid while the document holds its root. A null root fails both casts
    // and ends at the final throw.
    const xml::Wildcard_t* root = document.Root().Get();
    try
    {
        if (dynamic_cast<const MSTOR1::Device_t*>(root) != nullptr)
            return glo::AutoPtr<OrveltDeviceFileIntf_t>(new OrveltDeviceFilev1_t(document, path));
        if (dynamic_cast<const MSTOR2::Device_t*>(root) != nullptr)
            return glo::AutoPtr<OrveltDeviceFileIntf_t>(new OrveltDeviceFilev2_t(document, path));
    }
    catch (const glo::CommunicationsError_t& error)
    {
        throw InvalidOrveltDeviceFile_t(__FILE__, __LINE__, error.Reason());
    }
    throw InvalidOrveltDeviceFile_t(__FILE__, __LINE__, L"Unsupported Schema");
}
} // namespace odx
