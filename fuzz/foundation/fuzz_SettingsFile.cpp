// Reads arbitrary bytes as the settings file, as the settings store does at start. A file that
// reads is saved, read and saved again to the same document; one that does not is set aside
// byte for byte as it was, and the store starts with no settings.
#include "fuzz_Target.h"

#include "TST/tst_ScratchFolder.h"
#include "WIN/linux/win_LinuxRegistryStore.h"
#include "WIN/win_Mutex.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace
{
// What the store at the path met when it read its file, and the document it then saved (empty
// when the file could not be taken).
struct Start_t
{
    std::optional<win::SettingsTrouble_t> trouble;
    bool empty = false;
    std::string saved;
};

Start_t Start(const tst::ScratchFolder_t& folder)
{
    Start_t start;
    win::LinuxRegistryStore_t store(folder.W("app.plist"));
    store.OnTrouble([&start](const win::SettingsTrouble_t& trouble) { start.trouble = trouble; });
    {
        const win::SmartMutex_t lock(store.Mutex());
        start.empty = store.Tree().empty();
    }
    if (!start.trouble && !store.Synchronize())
        std::abort();
    if (!start.trouble)
        start.saved = folder.Read("app.plist");
    store.OnTrouble({});
    return start;
}
} // namespace

KELVANE_FUZZ_TARGET(SettingsFile, data, size)
{
    static const tst::ScratchFolder_t folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    folder.Write("app.plist", bytes);
    const Start_t first = Start(folder);
    if (first.trouble)
    {
        // Kept aside as it was; the settings start anew.
        if (first.trouble->kind != win::SettingsTrouble_t::eSetAside || !first.empty ||
            folder.Read("app.plist.damaged") != bytes ||
            std::filesystem::exists(folder.Path("app.plist")))
            std::abort();
    }
    else
    {
        const Start_t second = Start(folder);
        if (second.trouble || first.saved.empty() || second.saved != first.saved)
            std::abort();
    }
    std::filesystem::remove(folder.Path("app.plist"));
    std::filesystem::remove(folder.Path("app.plist.damaged"));
    return 0;
}
