// The byte limits of an adventure's texts and the cutting of over-long metadata.
#include "ADV/adv_MetadataValidation.h"
#include "ADV/adv_Adventure.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "ADV/tests/adv_TestSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace adv::test;
using Kind = adv::MetadataType_t;

// "€" is three bytes in UTF-8.
std::wstring Euros(std::size_t count)
{
    // U+20AC fits in one wchar_t whatever its width, so the count is the number of characters and
    // the UTF-8 length is three times that.
    return std::wstring(count, L'\u20ac');
}

// The limits count UTF-8 bytes, not characters: 27 euro signs make 81 bytes and fail a title's
// limit of 80, while 26 make 78 and pass. Title, description and type must not be empty; tag and
// comment may be.
TEST(MetadataValidation, ChecksByteLengthsAndEmptiness)
{
    using Check = bool (*)(const std::wstring&, std::wstring&);
    const struct
    {
        const char* name;
        Check check;
        std::wstring text;
        const wchar_t* reason; // null: passes
    } cases[] = {
        {"title 80", adv::ValidateTitle, std::wstring(80, L'a'), nullptr},
        {"title 81", adv::ValidateTitle, std::wstring(81, L'a'), L"Title is too long."},
        {"title 27 x 3 bytes", adv::ValidateTitle, Euros(27), L"Title is too long."},
        {"title 26 x 3 bytes", adv::ValidateTitle, Euros(26), nullptr},
        {"title empty", adv::ValidateTitle, L"", L"Title may not be empty."},
        {"description empty", adv::ValidateDescription, L"", L"Description may not be empty."},
        {"description long", adv::ValidateDescription, std::wstring(5000, L'd'), nullptr},
        {"type 45", adv::ValidateType, std::wstring(45, L't'), nullptr},
        {"type 46", adv::ValidateType, std::wstring(46, L't'), L"Activity is too long."},
        {"type empty", adv::ValidateType, L"", L"Activity may not be empty."},
        {"tag empty", adv::ValidateTag, L"", nullptr},
        {"tag 45", adv::ValidateTag, std::wstring(45, L'g'), nullptr},
        {"tag 16 x 3 bytes", adv::ValidateTag, Euros(16), L"Tag is too long."},
        {"comment empty", adv::ValidateComment, L"", nullptr},
        {"comment 1000", adv::ValidateComment, std::wstring(1000, L'c'), nullptr},
        {"comment 1001", adv::ValidateComment, std::wstring(1001, L'c'), L"Comment is too long."},
    };
    for (const auto& c : cases)
    {
        // A sentinel, so that a passing row also proves that the reason is left as it was.
        std::wstring reason = L"untouched";
        EXPECT_EQ(c.check(c.text, reason), c.reason == nullptr) << c.name;
        EXPECT_EQ(reason, c.reason == nullptr ? L"untouched" : c.reason) << c.name;
    }
}

TEST(MetadataValidation, CutsOverLongTextsAtCharacterBoundaries)
{
    adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
    // 90 bytes: the 27th sign would end at byte 81, so 26 signs, 78 bytes, remain.
    adventure.Title(Euros(30));
    // 44 + 3 = 47 bytes against a limit of 45: cutting at byte 45 would split the euro sign, so it
    // goes as a whole.
    adventure.Type(std::wstring(44, L't') + L"\u20ac");
    // The two-byte é would take bytes 45 and 46, so the cut falls before it and the x behind it
    // goes too.
    adventure.Tags({L"short", std::wstring(44, L'g') + L"\u00e9x", L""});
    adventure.Difficulty(2);
    // Attached after the setters, so that the recorder holds nothing but the notices of the
    // validation.
    NoticeRecorder_t notices;
    adventure.Attach(notices);

    adv::ValidateAdventureMetadata(adventure);

    EXPECT_EQ(adventure.Title(), Euros(26));
    EXPECT_EQ(adventure.Type(), std::wstring(44, L't'));
    EXPECT_EQ(adventure.Tags(), (std::vector<std::wstring>{L"short", std::wstring(44, L'g'), L""}));
    // One notice for a changed field, in this order; difficulty 2 is left alone and gives none.
    EXPECT_EQ(notices.mKinds, (std::vector<Kind>{Kind::Title, Kind::Type, Kind::Tags}));
    EXPECT_EQ(adventure.Difficulty(), 2u);
}

TEST(MetadataValidation, LeavesFittingAndEmptyTextsAloneAndRaisesDifficultyZero)
{
    adv::Adventure_t adventure("a", L"/nonexistent/a.adb");
    adventure.Type(L"");
    adventure.Tags({L"a", std::wstring(45, L'g')});
    adventure.Difficulty(0);
    NoticeRecorder_t notices;
    adventure.Attach(notices);

    adv::ValidateAdventureMetadata(adventure);

    EXPECT_TRUE(adventure.TitleIsDefault());
    EXPECT_EQ(adventure.Type(), L"");
    EXPECT_EQ(adventure.Description(), L"");
    EXPECT_EQ(adventure.Tags(), (std::vector<std::wstring>{L"a", std::wstring(45, L'g')}));
    EXPECT_EQ(adventure.Difficulty(), 1u);
    // Raising 0 to 1 is the one change: a tag of exactly 45 bytes and the empty type and
    // description give no notice.
    EXPECT_EQ(notices.mKinds, std::vector<Kind>{Kind::Difficulty});
}
} // namespace
