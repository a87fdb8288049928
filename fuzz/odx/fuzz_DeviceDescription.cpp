// Reads arbitrary bytes as a device description with both versions and the four extension
// schemas registered, and writes back what was bound. The same bytes are also bound without
// validation, so that the binding classes see documents the schemas would refuse: every
// failure must surface as the XML runtime's or the device layer's exception.
#include "fuzz_Target.h"

#include "ODX/odx_Exception.h"
#include "ODX/tests/odx_DescriptionFixtures.h"

#include "XML/xml_Document.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"
#include "XML/xml_Reader.h"

#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void Write(const xml::WildcardPtr_t& root)
{
    xml::OStringStream_t text;
    root->Write(text);
}
} // namespace

KELVANE_FUZZ_TARGET(DeviceDescription, data, size)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    static const xml::Namespaces_t namespaces = odx::test::AllNamespaces();
    static const xml::Namespaces_t none;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try
    {
        xml::IStringStream_t stream(bytes, namespaces);
        xml::Document_t document;
        document.Read(stream);
        Write(document.Root());
    }
    catch (const xml::Exception_t&)
    {
    }
    catch (const odx::InvalidOrveltDeviceFile_t&)
    {
    }
    try
    {
        xml::IStringStream_t stream(bytes, namespaces);
        xml::Reader_t reader(stream.InputSource(), none);
        Write(stream.Wildcard(reader.Node().Get()));
    }
    catch (const xml::Exception_t&)
    {
    }
    catch (const odx::InvalidOrveltDeviceFile_t&)
    {
    }
    return 0;
}
