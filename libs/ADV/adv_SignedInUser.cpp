/*
 * Answers through one replaceable function pointer, held atomically.
 */
#include "ADV/adv_SignedInUser.h"

#include <atomic>

namespace adv
{
namespace
{
std::atomic<SignedInUserHook_t> gSignedInUserHook{nullptr};
} // namespace

SignedInUserHook_t SetSignedInUserHook(SignedInUserHook_t hook)
{
    return gSignedInUserHook.exchange(hook);
}

glo::Optional_t<std::wstring> SignedInUserName()
{
    // Loaded once, so that the pointer tested is the one called even if another thread swaps the
    // hook in between.
    const SignedInUserHook_t hook = gSignedInUserHook.load();
    return hook == nullptr ? glo::Optional_t<std::wstring>() : hook();
}
} // namespace adv
