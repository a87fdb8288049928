/*
 * Keeps one process-wide function pointer in an atomic, which SetVersionFolderHook swaps and
 * CurrentVersionPath calls, throwing while it is null.
 */
#include "ADV/adv_VersionFolder.h"

#include "GLO/glo_Exception.h"

#include <atomic>

namespace adv
{
namespace
{
std::atomic<VersionFolderHook_t> gVersionFolderHook{nullptr};
} // namespace

VersionFolderHook_t SetVersionFolderHook(VersionFolderHook_t hook)
{
    return gVersionFolderHook.exchange(hook);
}

std::wstring CurrentVersionPath()
{
    // Loaded once, so the pointer tested is the pointer called.
    const VersionFolderHook_t hook = gVersionFolderHook.load();
    if (hook == nullptr)
        throw glo::Exception_t(__FILE__, __LINE__, L"No version folder is installed", std::string(),
                               false);
    return hook();
}
} // namespace adv
