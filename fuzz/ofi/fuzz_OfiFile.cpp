// Reads arbitrary bytes as the records of a list data file: the first byte picks the data
// version (1.00 to 1.82), the second the header version (1.01, whose lists without an index
// carry a placeholder, or the current 1.02), the rest follows the header, through the reader
// and the tree's repair into a fresh library. Only odb::BadStream_t may leave it (a criterion
// the reader does not take stays in its list, unread, instead); nothing may crash, hang or
// allocate more than the input holds.
#include "fuzz_Target.h"

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Info.h"
#include "DOC/doc_Input.h"
#include "ODB/core/odb_BadStream.h"
#include "ODB/database/odb_Database.h"
#include "OFI/ofi_Database.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace
{
constexpr std::uint16_t gcFirstVersion = 100;
constexpr std::uint16_t gcLastVersion = 182;
constexpr std::uint16_t gcHeaderVersions[] = {101, 102};
} // namespace

KELVANE_FUZZ_TARGET(OfiFile, data, size)
{
    if (size < 2)
        return 0;
    const auto version =
        static_cast<std::uint16_t>(gcFirstVersion + data[0] % (gcLastVersion - gcFirstVersion + 1));
    const std::uint16_t header = gcHeaderVersions[data[1] % std::size(gcHeaderVersions)];
    const doc::Info_t& list = ofi::GetListInfo();
    const doc::Info_t info(list.DocumentType(),
                           doc::ApplicationDataVersion_t(doc::Version_t(version)), list.Build(),
                           list.AppName(), doc::Version_t(header));
    bin::stringstream stream(std::vector<unsigned char>(data + 2, data + size));
    doc::Input_t in(stream, info, L"");
    odb::Database_t geographic(odb::Name_t(L"Fuzz"), 32);
    ofi::Database_t library(geographic);
    try
    {
        library.ReadListTablesFromStream(in);
        library.RebuildKeyListTables();
    }
    catch (const odb::BadStream_t&)
    {
    }
    return 0;
}
