#include "GLO/glo_NoCaseCompare.h"

#include "GLO/glo_IcuText.h"
#include "GLO/glo_String.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unicode/coll.h>
#include <unicode/locid.h>

namespace glo
{
namespace
{
// The C and POSIX locales name no language; ICU's collation for them orders all capitals
// before all small letters, so they collate as the neutral root locale instead.
icu::Locale UserLocale()
{
    const icu::Locale& user = icu::Locale::getDefault();
    return std::strcmp(user.getVariant(), "POSIX") == 0 ? icu::Locale::getRoot() : user;
}

// The collator of the user's locale at secondary strength, which ignores case but not
// accents. Collators are not shared between threads, so each thread builds its own.
const icu::Collator* UserCollator()
{
    thread_local const std::unique_ptr<icu::Collator> collator = []
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(UserLocale(), status));
        if (U_FAILURE(status))
            return std::unique_ptr<icu::Collator>();
        made->setStrength(icu::Collator::SECONDARY);
        return made;
    }();
    return collator.get();
}

int FoldedCompare(const icu::UnicodeString& a, const icu::UnicodeString& b)
{
    return a.caseCompare(b, U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER);
}

// Text that is no valid Unicode falls back to the order of its code points.
int Compare(const std::wstring& a, const std::wstring& b)
{
    icu::UnicodeString ua;
    icu::UnicodeString ub;
    if (!detail::ToIcu(a, ua) || !detail::ToIcu(b, ub))
        return a.compare(b);
    const icu::Collator* collator = UserCollator();
    if (collator == nullptr)
        return FoldedCompare(ua, ub);
    UErrorCode status = U_ZERO_ERROR;
    return collator->compare(ua, ub, status);
}

int PartialCompare(const std::wstring& a, const std::wstring& b)
{
    icu::UnicodeString ua;
    icu::UnicodeString ub;
    const std::wstring head = a.substr(0, std::min(a.size(), b.size()));
    if (!detail::ToIcu(head, ua) || !detail::ToIcu(b, ub))
        return head.compare(b);
    return FoldedCompare(ua, ub);
}
} // namespace

bool NoCaseLessThan_t::operator()(const std::string& a, const std::string& b) const
{
    return Compare(wstring(a, mEncoding), wstring(b, mEncoding)) < 0;
}

bool NoCaseEqualTo_t::operator()(const std::string& a, const std::string& b) const
{
    return Compare(wstring(a, mEncoding), wstring(b, mEncoding)) == 0;
}

bool NoCasePartialEqualTo_t::operator()(const std::string& a, const std::string& b) const
{
    return PartialCompare(wstring(a, mEncoding), wstring(b, mEncoding)) == 0;
}

bool WNoCaseLessThan_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    return Compare(a, b) < 0;
}

bool WNoCaseEqualTo_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    return Compare(a, b) == 0;
}

bool WNoCasePartialLessThan_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    return PartialCompare(a, b) < 0;
}

bool WNoCasePartialEqualTo_t::operator()(const std::wstring& a, const std::wstring& b) const
{
    return PartialCompare(a, b) == 0;
}

bool NoCaseEqual(const std::wstring& a, const std::wstring& b,
                 const win::StringEncoding_t& encoding)
{
    return WNoCaseEqualTo_t(encoding)(a, b);
}
} // namespace glo
