/*
 * Reads objects of a fake MTP device through a page cache and checks the bytes, the limits at the
 * end and the number of transactions. The fixture puts a fake bus with one drive into a controller
 * and keeps a pointer to the device behind it. A test adds an object, opens it as a
 * CachedReadFile_t and compares what it reads with the fixture's own copy. The count of partial
 * reads that reached the device tells whether the cache or the device answered.
 */
#include "MTP/mtp_CachedReadFile.h"
#include "FIL/fil_Exception.h"
#include "MTP/mtp_Exception.h"
#include "MTP/tests/mtp_FakeUsbBus.h"
#include "TST/tst_Random.h"

#include <gtest/gtest.h>

namespace
{
using namespace mtp;
using namespace mtp::test;

const std::wstring gcDrive = L"usb:1-2";

class CachedFile : public ::testing::Test
{
protected:
    CachedFile()
    {
        auto owned = std::make_unique<FakeUsbBus_t>();
        // The bus moves into the controller below, but moving the unique_ptr leaves the bus itself
        // where it is, so this pointer holds while the controller lives.
        device = &owned->Add(gcDrive, 0x1234).responder;
        device->AddStorage(0x10001, gcMtpStorageTypeFixedRam, L"Internal Storage");
        controller = std::make_unique<Controller_t>(std::move(owned), [] { return 0x1234; });
    }

    ObjectId_t Object(std::size_t size)
    {
        content.resize(size);
        // i * 13 repeats every 256 bytes, which would make all 4096-byte pages alike. Adding the
        // page number lets page 0 start with 0 and page 1 with 1, so a mixed-up page shows.
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<std::uint8_t>(i * 13 + i / 4096);
        return {gcDrive, HandleText(device->Add(0x10001, 0, L"map.img", false, content))};
    }
    std::size_t Fetches() const { return device->Count(gcMtpOpGetPartialObject); }
    Bytes_t Expected(std::size_t at, std::size_t n) const
    {
        return Bytes_t(content.begin() + static_cast<std::ptrdiff_t>(at),
                       content.begin() + static_cast<std::ptrdiff_t>(at + n));
    }

    FakeMtpResponder_t* device = nullptr;
    std::unique_ptr<Controller_t> controller;
    // The bytes of the object added last; the device holds a copy, so a further Object() call
    // changes what Expected gives but not the earlier object.
    Bytes_t content;
};

TEST_F(CachedFile, ReadsAcrossPagesAndStopsAtTheEnd)
{
    CachedReadFile_t file(*controller, Object(8192), L"/mirror/map.img");
    Bytes_t buffer(100);
    // Bytes 4090 to 4095 lie in page 0 and 4096 to 4099 in page 1, hence two fetches.
    EXPECT_EQ(file.ReadAt(4090, buffer.data(), 10), 10U);
    EXPECT_EQ(Bytes_t(buffer.begin(), buffer.begin() + 10), Expected(4090, 10));
    EXPECT_EQ(Fetches(), 2U);
    EXPECT_EQ(file.ReadAt(8192, buffer.data(), 10), 0U);
    EXPECT_EQ(Fetches(), 2U);

    CachedReadFile_t small(*controller, Object(5000), L"/mirror/small.img");
    EXPECT_EQ(small.ReadAt(4990, buffer.data(), 100), 10U);
    EXPECT_EQ(Bytes_t(buffer.begin(), buffer.begin() + 10), Expected(4990, 10));
    EXPECT_EQ(small.AbsoluteSeek(5000), 5000U);
    EXPECT_THROW(small.AbsoluteSeek(5001), fil::BadFilePosition_t);
    EXPECT_THROW(small.RelativeSeek(1), fil::FileError_t);
    // The two refused seeks have left the position at 5000, so stepping back 5000 lands on 0.
    EXPECT_EQ(small.RelativeSeek(-5000), 0U);

    const unsigned char* data = nullptr;
    std::uint32_t before = 0;
    small.AbsoluteSeek(4100);
    EXPECT_EQ(small.GetBuffer(&data, &before), 900U);
    EXPECT_EQ(before, 5U);
    EXPECT_EQ(*data, content[4100]);
}

TEST_F(CachedFile, KeepsTwelvePagesAndReusesTheEvictedOne)
{
    CachedReadFile_t file(*controller, Object(13 * 4096), L"/mirror/map.img");
    Bytes_t page(4096);
    for (std::uint32_t i = 0; i < 13; ++i)
        ASSERT_EQ(file.ReadAt(i * 4096, page.data(), 4096), 4096U);
    EXPECT_EQ(Fetches(), 13U);
    file.ReadAt(12 * 4096 + 1, page.data(), 10);
    EXPECT_EQ(Fetches(), 13U);
    // The thirteenth page took the place of page 0, which has to be fetched again.
    file.ReadAt(0, page.data(), 4096);
    EXPECT_EQ(Fetches(), 14U);
    EXPECT_EQ(page, Expected(0, 4096));
}

TEST_F(CachedFile, MatchesTheObjectAtRandomOffsets)
{
    // 48 full pages and a last one of 3392 bytes, so reads near the end meet a partial page.
    CachedReadFile_t file(*controller, Object(200000), L"/mirror/map.img");
    const glo::SmartPtr_t<fil::FileIntf_t> clone = file.CloneForRead();
    tst::Random_t random(7);
    Bytes_t buffer(20000);
    for (int i = 0; i < 60; ++i)
    {
        const auto at = static_cast<std::size_t>(random(0, 200000));
        const auto n = static_cast<std::size_t>(random(0, 20000));
        // File and clone take turns, so a position or page wrongly shared between them would show
        // as wrong bytes.
        fil::FileIntf_t& reader = i % 2 ? file : *clone;
        const std::uint64_t got = reader.ReadAt(at, buffer.data(), n);
        ASSERT_EQ(got, std::min(n, 200000 - at));
        ASSERT_EQ(Bytes_t(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got)),
                  Expected(at, got));
    }
}

TEST_F(CachedFile, ADeviceThatDidNotOpenCannotBeRead)
{
    FakeUsbBus_t::FakeDevice_t* fake = nullptr;
    auto owned = std::make_unique<FakeUsbBus_t>();
    fake = &owned->Add(L"usb:9-9", 0x1234);
    fake->busy = true;
    Controller_t closed(std::move(owned), [] { return 0x1234; });
    EXPECT_THROW(CachedReadFile_t(closed, {L"usb:9-9", L"1"}, L"/mirror/x"), Exception_t);
}
} // namespace
