/*
 * Checks that a visit comes back unchanged from the stream and from the stack, and how odd or cut
 * input is read. FullVisit supplies the sample, SameVisit compares two visits through their
 * getters, and StoredVisit builds stored bytes by hand, so that a test can feed in types and times
 * which Read has to correct.
 */
#include "ODB/geocaches/odb_GeocacheVisit.h"

#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

namespace odb
{
namespace
{
using test::LeBytes_t;

// The unknown second value between two known ones shows up a skipped or swapped presence flag, and
// the umlauts show up a wrong encoding.
GeocacheVisit_t FullVisit()
{
    return GeocacheVisit_t(L"GC12ÄB", GeocacheVisit_t::eFound, glo::Time_t(1700000000), L"Schön",
                           1.5, {}, -2.0, true, std::wstring(L"x"));
}

// A field added to the visit has to be added here too, or the round trips no longer cover it.
bool SameVisit(const GeocacheVisit_t& a, const GeocacheVisit_t& b)
{
    return a.Code() == b.Code() && a.VisitType() == b.VisitType() &&
           a.Time().Get() == b.Time().Get() && a.Comment() == b.Comment() &&
           a.ExtraValue1().Equal(b.ExtraValue1()) && a.ExtraValue2().Equal(b.ExtraValue2()) &&
           a.ExtraValue3().Equal(b.ExtraValue3()) && a.ExtraFlag() == b.ExtraFlag() &&
           a.ExtraText().Equal(b.ExtraText());
}

LeBytes_t StoredVisit(std::int32_t type, std::int32_t seconds)
{
    LeBytes_t bytes;
    // The order is that of Write: code, type, seconds, an empty comment and three absent values;
    // the return line adds the extra flag and the absent text.
    bytes.CText("GC1").I32(type).I32(seconds).CText("").U8(false).U8(false).U8(false);
    return bytes.U8(false).U8(false);
}
} // namespace

TEST(GeocacheVisit, RoundTripsInUtf8AtEveryVersion)
{
    for (std::uint16_t version : {100, 144, 182})
    {
        GeocacheVisit_t read;
        ASSERT_TRUE(test::RoundTrip(FullVisit(), read, version)) << version;
        EXPECT_TRUE(SameVisit(FullVisit(), read)) << version;
    }
    // Header 1.01: placeholders after the absent values.
    const GeocacheVisit_t sparse(L"GC1", GeocacheVisit_t::eOther, glo::Time_t(5), L"", {}, {}, {},
                                 false, {});
    const test::Bytes_t bytes = test::Written(sparse, 182, 101);
    // Three absent doubles take 8 bytes each and the absent text takes one, so the body grows by
    // 25 bytes.
    EXPECT_EQ(test::Written(sparse, 182).size() + 3 * 8 + 1, bytes.size());
    GeocacheVisit_t read;
    ASSERT_TRUE(test::ReadWhole(read, bytes, 182, 101));
    EXPECT_TRUE(SameVisit(sparse, read));
}

TEST(GeocacheVisit, OddTypesAndTimes)
{
    // The columns are stored type, stored seconds, expected type and expected seconds. In the last
    // row the time is corrected while the valid type 2 is kept.
    const std::tuple<std::int32_t, std::int32_t, GeocacheVisit_t::VisitType_t, std::int32_t>
        cases[] = {{5, 10, GeocacheVisit_t::eNone, 10},
                   {-1, 10, GeocacheVisit_t::eNone, 10},
                   {2, -10, GeocacheVisit_t::eNotFound, 0}};
    for (const auto& [type, seconds, readType, readSeconds] : cases)
    {
        GeocacheVisit_t read;
        ASSERT_TRUE(test::ReadWhole(read, StoredVisit(type, seconds).Vector(), 182));
        EXPECT_EQ(readType, read.VisitType()) << type;
        EXPECT_EQ(readSeconds, read.Time().Get()) << seconds;
    }
    test::ExpectCutBodiesFail<GeocacheVisit_t>(FullVisit(), GeocacheVisit_t(), 182,
                                               [](const GeocacheVisit_t& v)
                                               { return v.Code().empty(); });
}

TEST(GeocacheVisit, OpenCachesAndTheStack)
{
    const std::pair<std::wstring, bool> codes[] = {
        {L"OX", false}, {L"ox12", false}, {L"OX1", true}, {L"GC1", false}};
    for (const auto& [code, open] : codes)
        EXPECT_EQ(open, GeocacheVisit_t(code, GeocacheVisit_t::eFound, glo::Time_t(0), L"", {}, {},
                                        {}, false, {})
                            .IsOpenCache())
            << std::string(code.begin(), code.end());

    thr::Stack_t stack;
    stack << FullVisit();
    GeocacheVisit_t popped;
    stack >> popped;
    // An empty stack shows that Pop took off as much as Push put on.
    EXPECT_TRUE(stack.Empty());
    EXPECT_TRUE(SameVisit(FullVisit(), popped));
}
} // namespace odb
