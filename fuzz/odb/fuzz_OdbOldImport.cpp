// Imports arbitrary bytes as a database document of the old layout: the first byte picks the
// data version (1.00 to 1.43) and the header version (1.01 or 1.02), the rest is the record
// sequence, read into a fresh database. Only the database stream error and the document
// exceptions may leave; anything else, a crash or a hang is a fault.
#include "fuzz_Target.h"

#include "fuzz_OldDocumentInfo.h"

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Exception.h"
#include "DOC/doc_Input.h"
#include "ODB/core/odb_BadStream.h"
#include "ODB/database/odb_Database.h"

#include <cstddef>
#include <cstdint>
#include <vector>

KELVANE_FUZZ_TARGET(OdbOldImport, data, size)
{
    if (size < 1)
        return 0;
    const doc::Info_t info = OldDocumentInfo(data[0]);
    bin::stringstream stream(std::vector<unsigned char>(data + 1, data + size));
    doc::Input_t in(stream, info, L"");
    odb::Database_t db(odb::Name_t(L"Fuzz"), 32);
    try
    {
        db.read(in);
    }
    catch (const odb::BadStream_t&)
    {
    }
    catch (const doc::InvalidRecordTypeException_t&)
    {
    }
    catch (const doc::InvalidVersionException_t&)
    {
    }
    return 0;
}
