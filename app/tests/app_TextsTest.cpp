// Counts in the user's texts: grouped as the locale groups digits, and as in English where
// the locale (C, POSIX) has no grouping.

#include "app_Texts.h"

#include "POI/poi_Localized.h"

#include <unicode/locid.h>

#include <gtest/gtest.h>

namespace app::test
{
TEST(Texts, CountsAreGroupedAsTheLocaleGroupsThem)
{
    const icu::Locale before = icu::Locale::getDefault();
    struct Case_t
    {
        const char* locale;
        const wchar_t* count;
    };
    // en_US_POSIX is what ICU makes of the C and POSIX locales.
    for (const Case_t& c : {Case_t{"en_US_POSIX", L"200,000"}, Case_t{"de_DE", L"200.000"},
                            Case_t{"en_GB", L"200,000"}})
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(c.locale), status);
        GroupDigitsWithoutALanguage();
        EXPECT_EQ(poi::LocalizedCount(200000), c.count) << c.locale;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(before, status);
}
} // namespace app::test
