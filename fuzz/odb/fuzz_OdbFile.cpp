// Reads arbitrary bytes as the body of a database document at the current data version into
// a fresh database with a temporary base folder. Nothing may crash, hang or allocate more
// than the input holds; refusals are exceptions.
#include "fuzz_Target.h"

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/database/odb_Database.h"
#include "TST/tst_ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Side files the reader may write land here; removed at exit.
const std::wstring& BaseFolder()
{
    static const tst::ScratchFolder_t folder;
    static const std::wstring path = folder.W();
    return path;
}
} // namespace

KELVANE_FUZZ_TARGET(OdbFile, data, size)
{
    bin::stringstream stream(std::vector<unsigned char>(data, data + size));
    doc::Input_t in(stream, odb::DatabaseInfo(), BaseFolder());
    odb::Database_t db(odb::Name_t(L"Fuzz"), 32);
    try
    {
        db.read(in);
    }
    catch (const glo::Exception_t&)
    {
    }
    return 0;
}
