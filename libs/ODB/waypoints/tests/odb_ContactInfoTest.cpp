/*
 * Tests contact entries, each a text with an optional category: how ContactInfo() spreads a list
 * over six named slots, how entries compare, and how they are stored and read back.
 */
#include "ODB/waypoints/odb_ContactInfo.h"

#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

namespace
{
using namespace odb::test;
using Category = glo::Optional_t<std::wstring>;

TEST(ContactInfo, SortsEntriesIntoSlots)
{
    // Categories match in any letter case. 222 ends in no slot, since 333 names phone2 itself, and
    // 444 has no category to go by.
    const std::vector<odb::ContactInfo_t> contacts = {
        {L"111", std::wstring(L"Phone")},
        {L"222", std::wstring(L"phone")},
        {L"333", std::wstring(L"PHONE2")},
        {L"444", Category()},
    };
    std::wstring phone;
    std::wstring phone2;
    std::wstring fax = L"f";
    std::wstring email = L"e";
    std::wstring homepage = L"h";
    std::wstring extra = L"x";
    odb::ContactInfo(phone, phone2, fax, email, homepage, extra, contacts);
    EXPECT_EQ(phone, L"111");
    EXPECT_EQ(phone2, L"333");
    EXPECT_EQ(fax + email + homepage + extra, L"fehx");

    const std::vector<odb::ContactInfo_t> others = {
        {L"1", std::wstring(L"FAX")},      {L"2", std::wstring(L"eMail")},
        {L"3", std::wstring(L"HomePage")}, {L"4", std::wstring(L"extrainfo")},
        {L"5", std::wstring(L"pager")},    {L"6", std::wstring(L"phone")},
        {L"7", std::wstring(L"phone")},    {L"8", std::wstring(L"phone")},
    };
    // The phone slots are still full from the first call, so 6, 7 and 8 change nothing, while the
    // other four slots are overwritten. "pager" matches no slot.
    odb::ContactInfo(phone, phone2, fax, email, homepage, extra, others);
    EXPECT_EQ(phone, L"111");
    EXPECT_EQ(phone2, L"333");
    EXPECT_EQ(fax + email + homepage + extra, L"1234");

    phone.clear();
    phone2.clear();
    odb::ContactInfo(phone, phone2, fax, email, homepage, extra, others);
    // With both slots empty, "phone" entries fill phone and then phone2 in list order; the third,
    // 8, is left out.
    EXPECT_EQ(phone + L"," + phone2, L"6,7");
}

TEST(ContactInfo, OrderAndEquality)
{
    const odb::ContactInfo_t without(L"555", Category());
    const odb::ContactInfo_t fax(L"555", std::wstring(L"fax"));
    // With equal texts, an entry without a category comes first.
    EXPECT_TRUE(without < fax);
    EXPECT_FALSE(fax < without);
    EXPECT_FALSE(without == fax);
    EXPECT_FALSE(odb::ContactInfo_t(L"a", Category()) == odb::ContactInfo_t(L"A", Category()));
    // The text decides before the category: "55" precedes "555" although only the first entry has
    // a category.
    EXPECT_TRUE(odb::ContactInfo_t(L"55", std::wstring(L"z")) < without);
    EXPECT_TRUE(fax < odb::ContactInfo_t(L"555", std::wstring(L"phone")));
}

TEST(ContactInfo, RoundTripAndCutRecord)
{
    const odb::ContactInfo_t written(L"+41 44 000", std::wstring(L"phone"));
    // A byte of 1 stands between the text and the category that is present.
    EXPECT_EQ(Written(written, 109), LeBytes_t().CText("+41 44 000").U8(1).CText("phone").Vector());
    for (const odb::ContactInfo_t& value : {written, odb::ContactInfo_t(L"x", Category())})
    {
        // Starts with a category, so reading the entry without one must also clear it.
        odb::ContactInfo_t read(L"old", std::wstring(L"fax"));
        ASSERT_TRUE(RoundTrip(value, read, 182));
        EXPECT_TRUE(read == value);
    }
    const odb::ContactInfo_t old(L"old", std::wstring(L"fax"));
    ExpectCutBodiesFail<odb::ContactInfo_t>(
        written, old, 182, [&old](const odb::ContactInfo_t& read) { return read == old; });
}
} // namespace
