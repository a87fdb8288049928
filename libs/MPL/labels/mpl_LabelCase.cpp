#include "MPL/labels/mpl_LabelCase.h"

#include "MPL/labels/mpl_TitleCase.h"

#include <atomic>

namespace mpl
{
namespace
{
std::atomic<TitleCaseHook_t> gLabelCaseHook{nullptr};
} // namespace

void SetTitleCaseHook(TitleCaseHook_t hook)
{
    gLabelCaseHook.store(hook);
}

void TitleCaseLabel(std::wstring& text, const win::StringEncoding_t& encoding)
{
    if (const TitleCaseHook_t hook = gLabelCaseHook.load())
        hook(text, encoding);
    else
        TitleCase(text, encoding);
}
} // namespace mpl
