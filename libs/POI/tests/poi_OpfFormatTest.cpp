// The POI file written and read back, and damaged files refused.

#include "poi_TestFixtures.h"

#include "BIN/bin_stringstream.h"
#include "POI/poi_Exception.h"
#include "POI/poi_OpfFormat.h"

#include <gtest/gtest.h>

namespace
{
using namespace poi;
using namespace poi::test;

// Builds a sample, writes it to memory and reads it back field by field, then damages copies of
// the same bytes one way at a time and expects the reader to refuse each. The first category has
// an alert, symbol, sound, one filled point and one default point. The second has just a name, so
// present and absent values both make the trip. The damage offsets rest on this sample's counts
// and on the name "Blue", so a change here can move or break them.
std::vector<Category_t> Sample()
{
    std::vector<Category_t> categories(2);
    categories[0].mName = L"Caf\u00E9s";
    categories[0].mAlert = Alert_t{true, eAlertBySpeed, 13.5, 0.0};
    Point_t point;
    point.mPosition.LatDegrees(52.5);
    point.mPosition.LonDegrees(-13.25);
    point.mName = L"Blue \u2615";
    point.mComment = L"open late";
    point.mProximity = 250.0;
    point.mStreetAddress = L"1 Main St";
    point.mPhones = {L"+49 30 1", L"+49 30 2"};
    categories[0].mPoints->Add(point);
    categories[0].mPoints->Add(Point_t());
    const std::string bmp = Bmp2x2();
    const std::string wav = Wav(1, 1, 16);
    categories[0].mSymbol = Bytes_t(bmp.begin(), bmp.end());
    categories[0].mSound = Bytes_t(wav.begin(), wav.end());
    categories[1].mName = L"Empty";
    return categories;
}

// Checks the progress on each call too, so a caller must pass categories for which the writer's
// total is 2, as it is for Sample().
std::vector<unsigned char> Written(const std::vector<Category_t>& categories)
{
    bin::stringstream out;
    thr::Progress_t progress;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    WriteOpfFile(out, categories, progress, cancel);
    EXPECT_EQ(progress.Total(), 2u);
    EXPECT_EQ(progress.Completed(), 2u);
    return out.Buffer();
}

OpfContents_t Read(const std::vector<unsigned char>& bytes, bool headerOnly = false)
{
    bin::stringstream in(bytes);
    return ReadOpfFile(in, headerOnly);
}

TEST(OpfFormat, ReadsBackWhatItWrites)
{
    const std::vector<Category_t> written = Sample();
    const OpfContents_t read = Read(Written(written));
    EXPECT_EQ(read.mHeader.mFormatId, "OPF0.0");
    EXPECT_EQ(read.mHeader.mCreator, "custom POI made by Kelvane");
    EXPECT_EQ(read.mHeader.mCategoryCount, 2u);
    EXPECT_EQ(read.mHeader.mPointCount, 2u);
    ASSERT_EQ(read.mCategories.size(), 2u);
    const Category_t& first = read.mCategories[0];
    EXPECT_EQ(first.mName, written[0].mName);
    EXPECT_EQ(first.mAlert, written[0].mAlert);
    EXPECT_EQ(first.mSymbol.Value(), written[0].mSymbol.Value());
    EXPECT_EQ(first.mSound.Value(), written[0].mSound.Value());
    // The cast to a reference throws if the reader filled the category with another kind of point
    // collection, so the test fails here rather than reading a wrong type.
    const auto& points = dynamic_cast<const PointList_t&>(*first.mPoints).Points();
    ASSERT_EQ(points.size(), 2u);
    // Coordinates are compared with a tolerance because the stored form may round them; the other
    // numbers must come back exactly.
    EXPECT_NEAR(points[0].mPosition.LatDegrees(), 52.5, 1e-7);
    EXPECT_NEAR(points[0].mPosition.LonDegrees(), -13.25, 1e-7);
    EXPECT_EQ(points[0].mName, L"Blue \u2615");
    EXPECT_EQ(points[0].mComment, L"open late");
    EXPECT_EQ(points[0].mProximity.Value(), 250.0);
    EXPECT_EQ(points[0].mStreetAddress, L"1 Main St");
    EXPECT_EQ(points[0].mPhones, (std::vector<std::wstring>{L"+49 30 1", L"+49 30 2"}));
    // The default point never had a proximity, and must come back as unknown rather than as a
    // known zero.
    EXPECT_FALSE(points[1].mProximity.IsKnown());
    EXPECT_EQ(read.mCategories[1].mPoints->Count(), 0u);
    EXPECT_FALSE(read.mCategories[1].mSymbol.IsKnown());
    EXPECT_FALSE(read.mCategories[1].mSound.IsKnown());

    // A header-only read still knows the point count, 2, though it returns no categories.
    const OpfContents_t header = Read(Written(written), true);
    EXPECT_EQ(header.mHeader.mPointCount, 2u);
    EXPECT_TRUE(header.mCategories.empty());
}

// Offsets into the written sample: the header's length, then the file record's counts.
std::size_t FileRecordStart(const std::vector<unsigned char>& bytes)
{
    const std::string text(bytes.begin(), bytes.end());
    // Steps back from the format id over the five bytes that open a record: four bytes and a type
    // letter, the same shape as the end record {0, 0, 0, 0, 'E'} used below.
    return text.find("OPF0.0") - 5;
}

TEST(OpfFormat, RefusesDamagedFiles)
{
    const std::vector<unsigned char> good = Written(Sample());
    const std::size_t file = FileRecordStart(good);
    // Skips the record's 5 opening bytes, the 6-character format id with its terminator (7) and
    // the 26-character creator text with its terminator (27). The category count starts here and
    // the point count four bytes later, each low byte first.
    const std::size_t counts = file + 5 + 7 + 27;
    struct Case_t
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case_t> cases;
    // Each case starts from a fresh copy of the good bytes, so damages never add up and the
    // offsets taken from them stay valid.
    auto damaged = [&](const char* name, auto change)
    {
        std::vector<unsigned char> bytes = good;
        change(bytes);
        cases.push_back({name, bytes});
    };
    damaged("other document type", [](auto& b) { b[0] = 'X'; });
    // 5 opening bytes plus 3 characters reach the first digit, turning OPF0.0 into OPF9.0.
    damaged("unknown format id", [&](auto& b) { b[file + 8] = '9'; });
    damaged("one category more", [&](auto& b) { ++b[counts]; });
    damaged("one category fewer", [&](auto& b) { --b[counts]; });
    damaged("one point more", [&](auto& b) { ++b[counts + 4]; });
    damaged("one point fewer", [&](auto& b) { --b[counts + 4]; });
    damaged("latitude beyond 90 degrees",
            [&](auto& b)
            {
                const std::size_t name = std::string(b.begin(), b.end()).find("Blue");
                // The four bytes just before the name hold the longitude, so the fifth back is the
                // latitude's high byte.
                b[name - 5] = 0x7F;
            });
    // Leaves 2 of the end record's 5 bytes; the next case removes all 5, so the file stops cleanly
    // between records.
    damaged("cut in the last record", [](auto& b) { b.resize(b.size() - 3); });
    damaged("end record missing", [](auto& b) { b.resize(b.size() - 5); });
    damaged("a record after the end", [](auto& b) { b.insert(b.end(), {0, 0, 0, 0, 'E'}); });
    damaged("empty", [](auto& b) { b.clear(); });
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Read(c.bytes), InvalidOpfFile_t);
    }
}

TEST(OpfFormat, CancelStopsTheWriter)
{
    std::vector<Category_t> categories(1);
    for (int i = 0; i < 10000; ++i)
        categories[0].mPoints->Add(Point_t());
    bin::stringstream out;
    thr::Progress_t progress;
    thr::CancelRequestedFunctor_t cancel(nullptr);
    // Set before the write begins, so the outcome does not depend on timing.
    cancel.Set();
    EXPECT_THROW(WriteOpfFile(out, categories, progress, cancel), glo::Terminate_t);
}
} // namespace
