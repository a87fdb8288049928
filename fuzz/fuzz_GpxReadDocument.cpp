// Reads arbitrary bytes as a GPX file; a rejected file must surface as InvalidGpxFile_t,
// nothing else.
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Exception.h"

#include "GLO/glo_String.h"
#include "WIN/win_SmartTempFile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    const win::SmartTempFile_t file(L"fuzzgpx", 0);
    {
        std::ofstream out(glo::Utf8(file.Path()), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try
    {
        gpxex::ReadDocument(file.Path());
    }
    catch (const gpxex::InvalidGpxFile_t&)
    {
    }
    return 0;
}
