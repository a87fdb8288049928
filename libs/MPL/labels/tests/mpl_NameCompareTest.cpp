#include "MPL/labels/mpl_NameCompare.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "WIN/win_Encoding.h"

#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_TileHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A 1252 table where a letter and its capital share the primary weight and differ at level 2,
// and "-" weighs at level 2 only.
mdbw::SrtTable_t NameCompareTable()
{
    mdbw::SrtTable_t t;
    const char* letters = "abcdefghijklmnopqrstuvwxyz";
    for (std::uint16_t i = 0; letters[i]; ++i)
    {
        const std::uint16_t primary = static_cast<std::uint16_t>(10 + 2 * i);
        t.chars[static_cast<std::uint8_t>(letters[i])] = {{{primary, 1, 1, 0, 0}}};
        t.chars[static_cast<std::uint8_t>(letters[i] - 32)] = {{{primary, 1, 2, 0, 0}}};
    }
    t.chars[' '] = {{{5, 1, 1, 0, 0}}};
    return t;
}

// NameCompareTable with "-" weighing below the primary level, "&" and "\xE6" weighing as
// two letters each ("&" as "ae" and "z"; "\xE6" as "ae").
mdbw::SrtTable_t NameCompareMixedTable()
{
    mdbw::SrtTable_t t = NameCompareTable();
    t.chars['-'] = {{{0, 3, 1, 0, 0}}};
    t.chars['&'] = {{{10, 1, 1, 0, 0}, {18, 1, 1, 0, 0}, {60, 1, 1, 0, 0}}};
    t.chars[0xE6] = {{{10, 1, 1, 0, 0}, {18, 1, 1, 0, 0}}};
    return t;
}

// A sort work area over a writer-made sort file in memory, or with no file at all. The
// memory host serves the file while the object lives; the host hooks of the program are put
// back after it.
class NameCompareSort_t
{
public:
    explicit NameCompareSort_t(bool withFile, const mdbw::SrtTable_t& table = NameCompareTable())
        : mSaved(MDB_get_host_hooks()), mSrt{}
    {
        if (!withFile)
            return;
        const mdbw::Bytes_t file = mdbw::SrtFile({table});
        mCopy = std::make_unique<std::uint8_t[]>(file.size());
        std::memcpy(mCopy.get(), file.data(), file.size());
        mSrt.srt_file =
            mdbw::OpenMemoryFile(mCopy.get(), static_cast<std::uint32_t>(file.size()), 64);
        EXPECT_EQ(0, MDB_open_srt_work_area(&mSrt, 1, 1));
    }
    ~NameCompareSort_t()
    {
        if (mSrt.srt_file)
            mdb_fclose(&mSrt.srt_file);
        MDB_set_host_hooks(&mSaved);
    }
    NameCompareSort_t(const NameCompareSort_t&) = delete;
    NameCompareSort_t& operator=(const NameCompareSort_t&) = delete;

    const MDB_srt_wa_tag_type& Srt() const { return mSrt; }

private:
    MDB_host_hooks_type mSaved;
    std::unique_ptr<std::uint8_t[]> mCopy;
    MDB_srt_wa_tag_type mSrt;
};

struct NameCompareCase_t
{
    const char* a;
    const char* b;
    bool equal;
    bool partial;
    bool less;
};

TEST(NameCompareTest, NarrowComparatorsFollowThePrimaryLevel)
{
    const NameCompareSort_t sort(true);
    const mpl::NameEqual_t equal(sort.Srt());
    const mpl::NamePartialEqual_t partial(sort.Srt());
    const mpl::NameLessThan_t less(sort.Srt());
    const NameCompareCase_t cases[] = {
        {"", "ABC", false, true, true},       {"ABC", "", false, true, false},
        {"ABC", "ABCD", false, true, true},   {"ABCD", "ABC", false, true, false},
        {"Main", "MAIN", true, true, false},  {"MAIN", "Main", true, true, false},
        {"ABD", "ABCD", false, false, false}, {"ABCD", "ABD", false, false, true},
        {"ab", "AB", true, true, false},      {"b", "AZ", false, false, false},
    };
    for (const NameCompareCase_t& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(c.equal, equal(c.a, c.b));
        EXPECT_EQ(c.partial, partial(c.a, c.b));
        EXPECT_EQ(c.less, less(c.a, c.b));
    }
}

TEST(NameCompareTest, WithoutSortFileBytesCompare)
{
    const NameCompareSort_t sort(false);
    const mpl::NameEqual_t equal(sort.Srt());
    const mpl::NameLessThan_t less(sort.Srt());
    EXPECT_FALSE(equal("Main", "MAIN"));
    EXPECT_TRUE(equal("MAIN", "MAIN"));
    EXPECT_TRUE(less("MAIN", "Main"));
    EXPECT_FALSE(less("Main", "MAIN"));
    EXPECT_TRUE(mpl::NamePartialEqual_t(sort.Srt())("", "x"));
}

TEST(NameCompareTest, WideComparatorsCompareNarrowForms)
{
    const NameCompareSort_t sort(true);
    const win::StringEncoding_t encoding = win::gcEncodingWindowsLatin1;
    const mpl::WNameEqual_t equal(sort.Srt(), encoding);
    const mpl::WNamePartialEqual_t partial(sort.Srt(), encoding);
    const mpl::WNameLessThan_t less(sort.Srt(), encoding);

    EXPECT_TRUE(equal(L"Main", L"MAIN"));
    // Wide lengths differ: unequal although the narrow forms match over the first's length.
    EXPECT_FALSE(equal(L"MAI", L"MAIN"));
    EXPECT_TRUE(partial(L"MAI", L"main"));
    EXPECT_TRUE(less(L"MAI", L"main"));
    EXPECT_FALSE(less(L"main", L"MAI"));

    std::vector<std::wstring> names = {L"Oak", L"ash", L"ELM", L"Ashby", L"elm"};
    std::stable_sort(names.begin(), names.end(), less);
    EXPECT_EQ((std::vector<std::wstring>{L"ash", L"Ashby", L"ELM", L"elm", L"Oak"}), names);
}

TEST(NameCompareTest, WideLessThanOrdersAsTheKeysOfItsNarrowForms)
{
    // Names beyond ASCII, with a unit the code page lacks, with weights below the primary
    // level, with characters of two and three weights, and with a unit 0 inside.
    const NameCompareSort_t sort(true, NameCompareMixedTable());
    ASSERT_NE(nullptr, mdb_srt_primary_byte_weights(&sort.Srt()));
    const win::StringEncoding_t encoding = win::gcEncodingWindowsLatin1;
    const mpl::WNameLessThan_t less(sort.Srt(), encoding);
    const mpl::NameLessThan_t keyLess(sort.Srt());
    const std::wstring names[] = {L"",
                                  L"-",
                                  L"--a",
                                  L"a",
                                  L"A-B",
                                  L"AB",
                                  L"A&",
                                  L"A&B",
                                  L"AAEZ",
                                  L"AAEZB",
                                  L"A\u00E6",
                                  L"AAE",
                                  L"ae-",
                                  L"Main",
                                  L"MAIN",
                                  L"Main street",
                                  L"M\u00E4in",
                                  L"M\u0416in",
                                  std::wstring(L"ma\0b", 4),
                                  std::wstring(L"ma\0a", 4)};
    for (const std::wstring& a : names)
        for (const std::wstring& b : names)
        {
            SCOPED_TRACE(mpl::NameSortKey(a, encoding) + " / " + mpl::NameSortKey(b, encoding));
            EXPECT_EQ(keyLess(mpl::NameSortKey(a, encoding), mpl::NameSortKey(b, encoding)),
                      less(a, b));
        }
}
} // namespace
