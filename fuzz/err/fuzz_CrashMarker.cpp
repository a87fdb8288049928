// Marker texts against the crash-folder rules: whatever the text, a crash log it names is a
// regular "*.crash" file strictly inside the crash folder. The bytes as a crash log give text
// that an XML report can carry, a character for each byte at most.
#include "fuzz_Target.h"

#include "ERR/err_CrashLog.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_PathContainment.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
struct Folders_t
{
    Folders_t()
    {
        root.Write("crash/Kelvane_1.crash", "log");
        root.Write("crash/notes.txt", "text");
        root.Write("outside.crash", "outside");
        std::filesystem::create_directories(root.Path("crash/sub.crash"));
        std::filesystem::create_symlink(root.Path("outside.crash"), root.Path("crash/link.crash"));
    }
    tst::ScratchFolder_t root;
};
} // namespace

KELVANE_FUZZ_TARGET(CrashMarker, data, size)
{
    static const Folders_t folders;
    const std::wstring folder = folders.root.W("crash");
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i)
        text += static_cast<wchar_t>(data[i]);
    const glo::Optional_t<std::wstring> path = err::CrashLogPath(folder, text);
    if (path.IsKnown() && (!win::LiesStrictlyInside(folder, path.Value()) ||
                           path.Value() != folder + L"/Kelvane_1.crash"))
        std::abort();

    // A character for each byte at most, each one XML can carry: no control character, no
    // surrogate, neither U+FFFE nor U+FFFF, nothing past U+10FFFF.
    const std::wstring shown =
        err::CrashLogText(std::string(reinterpret_cast<const char*>(data), size));
    if (shown.size() > size)
        std::abort();
    for (const wchar_t c : shown)
    {
        const auto code = static_cast<std::uint32_t>(c);
        const bool carried = c == L'\t' || c == L'\n' || c == L'\r' ||
                             (code >= 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0) &&
                              !(code >= 0xD800 && code < 0xE000) && code != 0xFFFE &&
                              code != 0xFFFF && code <= 0x10FFFF);
        if (!carried)
            std::abort();
    }
    return 0;
}
