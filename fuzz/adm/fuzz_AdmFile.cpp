// Reads arbitrary bytes as an ADM file (waypoint, route or track list, as its header says)
// into an in-memory database. Nothing may crash, hang or reserve more than the bytes hold;
// the only exceptions that may leave the reader are those of the adm family.
#include "fuzz_Target.h"

#include "ADM/adm_Exception.h"
#include "ADM/adm_FileReader.h"
#include "ADM/tests/adm_MemoryFile.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_Progress.h"

#include <cstddef>
#include <cstdint>
#include <vector>

KELVANE_FUZZ_TARGET(AdmFile, data, size)
{
    adm::test::MemoryFile_t file(std::vector<unsigned char>(data, data + size));
    odb::Database_t database(odb::Name_t(L"Fuzz"), 32);
    thr::Progress_t progress;
    try
    {
        adm::FileReader_t(database).Read(file, progress);
    }
    catch (const adm::Exception_t&)
    {
    }
    return 0;
}
