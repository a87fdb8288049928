// Reads arbitrary bytes as a KML file without following network links; a rejected file must
// surface as a kml::, xml:: or stylesheet exception, nothing else.
#include "fuzz_Target.h"

#include "KML/kml_Exception.h"
#include "KML/kml_Utilities.h"
#include "XML/xml_Exception.h"
#include "XSLT/xslt_XsltException.h"

#include "GLO/glo_String.h"
#include "ODB/overlays/odb_KmlGroundOverlay.h"
#include "WIN/win_SmartTempFile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <vector>

// Since the reader takes a path, the bytes go through a temporary file first. A document that
// comes back is also turned into ground overlay records, so the conversion sees the same hostile
// content as the parser.
KELVANE_FUZZ_TARGET(KmlRead, data, size)
{
    // The final 0 keeps a value already present in the environment, so a run can be pointed at
    // another resource folder.
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    const win::SmartTempFile_t file(L"fuzzkml", 0);
    {
        // The enclosing block destroys the stream, which flushes and closes it before the reader
        // opens the same path.
        std::ofstream out(glo::Utf8(file.Path()), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try
    {
        const glo::AutoPtr<kml::DocumentIntf_t> document =
            kml::ReadDocument(file.Path(), win::SmartTempFile_t::RootPath(), false);
        // A null result counts as a normal outcome and skips the conversion.
        if (document.get())
        {
            std::vector<odb::KmlGroundOverlay_t> records;
            std::set<std::wstring> images;
            document->BuildKmlGroundOverlay(records, images, file.Path(), L"KmlOverlays/fuzz");
        }
    }
    catch (const kml::Exception_t&)
    {
    }
    catch (const xml::Exception_t&)
    {
    }
    catch (const glo::XsltException_t&)
    {
    }
    return 0;
}
