/*
 * Builds the version 2 reader over a document already read, or reads the file itself with a table
 * of built-in schemas widened by the caller's. The reading form turns XML errors into
 * communications errors and checks the root last.
 */
#include "ODX/odx_OrveltDeviceFilev2.h"

#include "ODX/odx_CustomMapsExtension.h"
#include "ODX/odx_DataTypeLocationExtension.h"
#include "ODX/odx_DeviceExtension.h"

#include "XML/xml_Exception.h"

namespace odx
{
OrveltDeviceFilev2_t::OrveltDeviceFilev2_t(const xml::Document_t& document,
                                           const std::wstring& path)
    : OrveltDeviceFile_t(document, path)
{
}

OrveltDeviceFilev2_t::OrveltDeviceFilev2_t(const std::wstring& path,
                                           const xml::Namespaces_t& further)
    : OrveltDeviceFile_t(path)
{
    const xml::Namespaces_t base = MSTOR2::Namespaces(win::ResourceId_t(L"OrveltDevicev2.xsd"));
    xml::Namespaces_t all = base;
    all.merge(mstordx1::Namespaces(win::ResourceId_t(L"OrveltDeviceExtensionv1.xsd")));
    all.merge(mstordx2::Namespaces(win::ResourceId_t(L"OrveltDeviceExtensionv2.xsd")));
    all.merge(mstorcm1::Namespaces(win::ResourceId_t(L"CustomMapsExtension.xsd")));
    all.merge(dtlx1::Namespaces(win::ResourceId_t(L"DataTypeLocationExtension1.xsd")));
    // Inserted after the built-in schemas, so a caller cannot replace one of them. The second pass
    // uses base, so these entries play no part there.
    all.insert(further.begin(), further.end());
    try
    {
        ReadInTwoPasses(*this, path, all, base);
    }
    catch (const xml::Exception_t& error)
    {
        throw glo::CommunicationsError_t(__FILE__, __LINE__, error.Reason());
    }
    CheckRoot();
}
} // namespace odx
