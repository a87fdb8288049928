// Reads arbitrary bytes as an adventure's "metadata.adv" through the adventure's own reader,
// ReadAdvFileImpl, into an adventure of a scratch package folder: every field it takes, the
// id check, the photo files of the waypoint order. Only adv::FailedRead_t may come out; the
// adventure is then written back, which must validate and read again.
#include "fuzz_Target.h"

#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{
// The test tree keeps the settings that the adventure's database reads away from the user's.
const tst::ScratchFolder_t& AdvMetadataFolder()
{
    win::test::TestTree();
    static const tst::ScratchFolder_t folder;
    return folder;
}
} // namespace

KELVANE_FUZZ_TARGET(AdvMetadata, data, size)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    const tst::ScratchFolder_t& folder = AdvMetadataFolder();
    const std::wstring path = folder.W("metadata.adv");
    std::ofstream(folder.Path("metadata.adv"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    adv::Adventure_t adventure("fuzz", folder.W());
    try
    {
        adventure.ReadAdvFileImpl(path);
    }
    catch (const adv::FailedRead_t&)
    {
        return 0;
    }
    const std::wstring written = folder.W("written.adv");
    try
    {
        adventure.WriteAdvFile(written);
        adv::Adventure_t("again", folder.W()).ReadAdvFileImpl(written);
    }
    catch (const adv::FailedWrite_t&)
    {
        // A text XML cannot hold may reach the adventure only through its setters.
        std::fprintf(stderr, "a document read could not be written again\n");
        std::abort();
    }
    catch (const adv::FailedRead_t& e)
    {
        std::fprintf(stderr, "the written document does not read again: %s\n", e.what());
        std::abort();
    }
    return 0;
}
