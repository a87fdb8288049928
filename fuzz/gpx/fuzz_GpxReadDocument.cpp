// Reads arbitrary bytes as a GPX file, then into a database, so that the record mappings see
// the fuzzed input too; then straight into a database as GPX 1.1, its track points read
// apart while the file is parsed. A rejected file must surface as InvalidGpxFile_t, nothing else; a
// read file may still hold records the database refuses, which fail with exceptions of the
// program's family.
#include "fuzz_Target.h"

#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Exception.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_SmartTempFile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

KELVANE_FUZZ_TARGET(GpxReadDocument, data, size)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    const win::SmartTempFile_t file(L"fuzzgpx", 0);
    {
        std::ofstream out(glo::Utf8(file.Path()), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    glo::AutoPtr<gpxex::DocumentIntf_t> document;
    try
    {
        document.reset(gpxex::ReadDocument(file.Path()).Take());
    }
    catch (const gpxex::InvalidGpxFile_t&)
    {
        return 0;
    }
    const thr::CancelRequestedFunctor_t never(nullptr);
    odb::Database_t database(odb::Name_t(L"Fuzz"), 32);
    try
    {
        document->SendToDatabase(database, never);
    }
    catch (const glo::Exception_t&)
    {
    }
    odb::Database_t streamed(odb::Name_t(L"Fuzz"), 32);
    try
    {
        gpxex::ReadDatabaseFromDocument11(file.Path(), never, streamed);
    }
    catch (const glo::Exception_t&)
    {
    }
    return 0;
}
