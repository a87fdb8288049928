#include "UNT/MDB/search/mdb_AdrMatch.h"
#include "UNT/MDB/tile/mdb_Csc.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
dsrd_adr_type AdrMatchDesired(std::initializer_list<mdb_adr_fmt_nmbr_type> numbers)
{
    dsrd_adr_type d{};
    d.caller.street_label = -1;
    d.caller.postcode = -1;
    for (const mdb_adr_fmt_nmbr_type& n : numbers)
        d.numbers[d.number_count++] = n;
    return d;
}

MDB_ainfo_type AdrMatchRange(std::int32_t start, std::int32_t end, std::uint8_t parity,
                             std::uint8_t format = 0)
{
    MDB_ainfo_type r{};
    mdb_clear_ainfo(&r);
    r.city = r.postcode = -1;
    r.range_start = start;
    r.range_end = end;
    r.parity = parity;
    r.format = format;
    return r;
}

// Flags every plain result carries when the caller gave no place, postcode or exact name.
constexpr std::uint32_t gcAdrMatchPlain =
    gcMdbKeyNotPoint | gcMdbKeyPostcode | gcMdbKeyCity | gcMdbKeyName;
} // namespace

TEST(AddressKey, RatesTheNumberAgainstTheRange)
{
    struct Case
    {
        std::int32_t desired, start, end;
        std::uint8_t parity;
        std::int32_t number;
        std::uint32_t distanceBits;
    } cases[] = {
        {7, 2, 10, 1, 6, gcMdbKeyInexact | 1},   // odd number on an even side
        {8, 2, 10, 1, 8, 0},                     // exact
        {15, 2, 10, 1, 10, gcMdbKeyInexact | 5}, // above the range
        {15, 2, 10, 3, 10, gcMdbKeyInexact | 5},
        {1, 3, 9, 2, 3, gcMdbKeyInexact | 2}, // below the range
        // A descending range measures below it from its start, the far end.
        {1, 10, 2, 1, 2, gcMdbKeyInexact | 9},
        {12, 10, 2, 1, 10, gcMdbKeyInexact | 10},
        // No numbers on the side.
        {5, 2, 10, 0, 0, gcMdbKeyInexact | gcMdbKeyFormat | gcMdbKeyDistance},
        {5, 0, 0, 1, 0, gcMdbKeyInexact | gcMdbKeyFormat | gcMdbKeyDistance},
        // A distance beyond 24 bits stays out of the flag bits.
        {0x7000000, 2, 10, 1, 10, gcMdbKeyInexact | gcMdbKeyDistance},
    };
    for (const Case& c : cases)
    {
        const dsrd_adr_type d = AdrMatchDesired({{0, c.desired}});
        MDB_ainfo_type r = AdrMatchRange(c.start, c.end, c.parity);
        EXPECT_EQ(gcAdrMatchPlain | c.distanceBits, dtrmn_adr_skey(&d, &r)) << c.desired;
        EXPECT_EQ(c.number, r.number) << c.desired;
    }
}

TEST(AddressKey, NearCompassFormatBeatsADifferingOne)
{
    // "N12" decodes as plain 12 with a letter kind and as 12 north (kind 5 class 0); the range
    // is south (kind 5 class 1).
    const dsrd_adr_type d = AdrMatchDesired({{mdb_adr_fmt(2, 0), 12}, {mdb_adr_fmt(5, 0), 12}});
    MDB_ainfo_type r = AdrMatchRange(10, 20, 1, mdb_adr_fmt(5, 1));
    EXPECT_EQ(gcAdrMatchPlain | gcMdbKeyNearFormat, dtrmn_adr_skey(&d, &r));
    MDB_ainfo_type far = AdrMatchRange(10, 20, 1, mdb_adr_fmt(6, 1));
    EXPECT_EQ(gcAdrMatchPlain | gcMdbKeyFormat, dtrmn_adr_skey(&d, &far));
}

TEST(AddressKey, PlacePostcodeNameAndPointFlags)
{
    const MDB_csc_type state{7, MDB_CSC_REGION};
    dsrd_adr_type d = AdrMatchDesired({{mdb_adr_fmt(17, 5), 4}});
    d.caller.cities = &state;
    d.caller.city_count = 1;
    d.caller.postcode = 3;
    d.caller.exact_name = 1;
    d.exact_name = 1;
    MDB_ainfo_type r = AdrMatchRange(2, 8, 1, mdb_adr_fmt(17, 5));
    r.state = 7;
    r.postcode = 3;
    EXPECT_EQ(0u, dtrmn_adr_skey(&d, &r));
    r.state = 8;
    r.postcode = 4;
    d.exact_name = 0;
    EXPECT_EQ(gcMdbKeyCity | gcMdbKeyPostcode | gcMdbKeyName, dtrmn_adr_skey(&d, &r));

    const dsrd_adr_type none = AdrMatchDesired({});
    EXPECT_EQ(gcMdbKeyEmpty, dtrmn_adr_skey(&none, &r));
    EXPECT_EQ(0, r.number);
}

TEST(AddressCityTest, MatchesExtraCitiesAndNamesTheReference)
{
    MDB_ainfo_type r = AdrMatchRange(2, 8, 1);
    r.city = 5;
    for (std::uint32_t& e : r.extra_cities)
        e = 0xFFFFFFFF;
    r.extra_cities[2] = 0x80000009; // kind 2, city 9
    std::uint8_t via = 0;
    const MDB_csc_type own{5, MDB_CSC_CITY}, extra{9, MDB_CSC_CITY}, other{4, MDB_CSC_CITY},
        odd{5, 9};
    EXPECT_TRUE(is_csc_in_address(&r, &own, &via));
    EXPECT_EQ(0xFF, via);
    EXPECT_TRUE(is_csc_in_address(&r, &extra, &via));
    EXPECT_EQ(2, via);
    EXPECT_FALSE(is_csc_in_address(&r, &other, &via));
    EXPECT_FALSE(is_csc_in_address(&r, &odd, &via));
}

namespace
{
struct AdrMatchList
{
    std::vector<MDB_ainfo_type> slots;
    explicit AdrMatchList(std::uint32_t n) : slots(n)
    {
        for (MDB_ainfo_type& s : slots)
            mdb_clear_ainfo_slot(&s);
    }
    bool Insert(std::uint32_t key, std::int32_t tag, std::uint8_t pass, std::int32_t city = -1)
    {
        MDB_ainfo_type r = AdrMatchRange(2, 8, 1);
        r.key = key;
        r.number = tag;
        r.city = city;
        return insert_ainfo(slots.data(), static_cast<std::uint32_t>(slots.size()), r, 3, pass);
    }
};
} // namespace

TEST(AddressResultList, EqualKeysKeepInsertionOrderAndTheLastFallsOff)
{
    AdrMatchList list(3);
    EXPECT_TRUE(list.Insert(5, 1, 0, 1));
    EXPECT_TRUE(list.Insert(5, 2, 0, 2));
    EXPECT_TRUE(list.Insert(4, 3, 0, 3));
    EXPECT_EQ(3, list.slots[0].number);
    EXPECT_EQ(1, list.slots[1].number);
    EXPECT_EQ(2, list.slots[2].number);
    EXPECT_EQ(3, list.slots[0].lon); // the range index, until positions are computed
    // Not smaller than any entry of a full list.
    EXPECT_FALSE(list.Insert(5, 4, 0, 4));
    EXPECT_TRUE(list.Insert(1, 5, 0, 5));
    EXPECT_EQ(1, list.slots[2].number);
}

TEST(AddressResultList, InexactNumbersWaitForTheSecondPass)
{
    AdrMatchList list(4);
    const std::uint32_t inexact = gcMdbKeyInexact | 2;
    EXPECT_FALSE(list.Insert(inexact, 1, 0));
    EXPECT_TRUE(list.Insert(8, 2, 0, 7));
    // Pass 1: an exact result for the same street, city and postcode is already ahead.
    EXPECT_FALSE(list.Insert(inexact, 3, 1, 7));
    EXPECT_TRUE(list.Insert(inexact, 4, 1, 6));
    EXPECT_EQ(4, list.slots[1].number);
}

TEST(AddressResultList, PointAddressesAreUniqueByPointIndex)
{
    AdrMatchList list(4);
    MDB_ainfo_type p = AdrMatchRange(2, 8, 1, mdb_adr_fmt(17, 5));
    p.key = 3;
    p.number = 4;
    p.point_or_dist = 11;
    EXPECT_TRUE(insert_ainfo(list.slots.data(), 4, p, 0, 1));
    p.number = 6;
    EXPECT_FALSE(insert_ainfo(list.slots.data(), 4, p, 0, 1));
    // A plain range result of the same number as a plain point address.
    MDB_ainfo_type plain = AdrMatchRange(2, 8, 1);
    plain.key = 2;
    plain.number = 4;
    plain.point_or_dist = 11;
    EXPECT_FALSE(insert_ainfo(list.slots.data(), 4, plain, 0, 0));
}

TEST(AddressPointIndex, CountsTheNumberIntoItsSide)
{
    struct Case
    {
        std::int32_t desired;
        std::uint8_t side, parity;
        bool exact;
        std::int32_t index;
    } cases[] = {
        {6, 0, 1, true, 10 - 1 + 3},   // 2, 4, 6: the third point of side A
        {6, 1, 3, true, 20 - 1 + 5},   // 2..6 all: the fifth of side B
        {6, 0, 1, false, 10 - 1 + 3},  // inexact inside: 7 counts as 6 would
        {40, 0, 1, false, 10 - 1 + 5}, // outside: the nearer end, 10
        {6, 0, 0, true, 10 - 1},
    };
    for (const Case& c : cases)
    {
        const dsrd_adr_type d = AdrMatchDesired({{0, c.desired}});
        MDB_ainfo_type r = AdrMatchRange(2, 10, c.parity, mdb_adr_fmt(17, 5));
        r.side = c.side;
        std::int32_t index = -1;
        mdb_get_point_adr_match_idx(&r, &d, 10, 20, c.exact, &index);
        EXPECT_EQ(c.index, index) << c.desired;
    }
}
