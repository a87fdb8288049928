// Reads arbitrary bytes as a FIT file of saved locations into an in-memory database, as a
// device's locations are read. Decoding problems end the read inside; nothing may crash, hang
// or leave the reader as an exception.
#include "fuzz_Target.h"

#include "ODB/odb_Database.h"
#include "ODX/odx_FitFiles.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TST/tst_ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
const tst::ScratchFolder_t& FitFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}
} // namespace

KELVANE_FUZZ_TARGET(FitLocations, data, size)
{
    const std::wstring path =
        FitFolder().Write("locations.fit", std::string(reinterpret_cast<const char*>(data), size));
    odb::Database_t database(odb::Name_t(L"Fuzz"), 32);
    const thr::CancelRequestedFunctor_t never(nullptr);
    thr::Progress_t progress;
    odx::ReadFitLocations(never, progress, path, database);
    return 0;
}
