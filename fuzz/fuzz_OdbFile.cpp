// Reads arbitrary bytes as the body of a database document at the current data version into
// a fresh database with a temporary base folder. Nothing may crash, hang or allocate more
// than the input holds; refusals are exceptions.
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "GLO/glo_Exception.h"
#include "ODB/odb_Database.h"
#include "ODB/odb_DatabaseInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const std::wstring& BaseFolder()
{
    static const std::wstring folder = []
    {
        char pattern[] = "/tmp/fuzz_odbfileXXXXXX";
        const char* made = mkdtemp(pattern);
        return made != nullptr ? std::filesystem::path(made).wstring() + L"/" : std::wstring();
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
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
