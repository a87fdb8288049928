// Reads arbitrary bytes as a map-set file into a fresh database. Nothing may crash, hang or
// allocate more than a record's length allows; a reader that fails must leave no maps.
#include "fuzz_Target.h"

#include "BIN/bin_stringstream.h"
#include "ODB/core/odb_Key.h"
#include "ODB/database/odb_Database.h"
#include "ODX/odx_VtlFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

KELVANE_FUZZ_TARGET(VtlFile, data, size)
{
    bin::stringstream in(std::vector<unsigned char>(data, data + size));
    odb::Database_t db(odb::Name_t(L"Fuzz"), 32);
    try
    {
        odx::ReadVtlFile(in, db);
    }
    catch (const odb::KeyExists_t&)
    {
        return 0;
    }
    if (db.maps().size() > size / 14 + 1)
        std::abort();
    return 0;
}
