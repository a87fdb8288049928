/*
 * Reads an object on a fake MTP device as an uncached medium and checks positions, transaction
 * counts and failures. The fixture builds a controller over a fake bus with one drive, and
 * Object() places patterned content on the device. A test then seeks and reads through a
 * CardMedia_t and compares the result with the fixture's copy. Failures are provoked on the device
 * itself, after the medium has been built.
 */
#include "MTP/mtp_CardMedia.h"
#include "FIL/fil_Exception.h"
#include "MTP/mtp_Exception.h"
#include "MTP/tests/mtp_FakeUsbBus.h"

#include <gtest/gtest.h>

namespace
{
using namespace mtp;
using namespace mtp::test;

const std::wstring gcMediaDrive = L"usb:1-3";

class CardMedia : public ::testing::Test
{
protected:
    CardMedia()
    {
        auto owned = std::make_unique<FakeUsbBus_t>();
        device = &owned->Add(gcMediaDrive, 0x1234).responder;
        device->AddStorage(0x10001, gcMtpStorageTypeFixedRam, L"Internal Storage");
        controller = std::make_unique<Controller_t>(std::move(owned), [] { return 0x1234; });
    }

    ObjectId_t Object(std::size_t size)
    {
        content.resize(size);
        // The page number is added because i * 13 alone repeats every 256 bytes, and data from a
        // wrong 4096-byte page would then pass.
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<std::uint8_t>(i * 13 + i / 4096);
        handle = device->Add(0x10001, 0, L"map.img", false, content);
        return {gcMediaDrive, HandleText(handle)};
    }
    std::size_t Fetches() const { return device->Count(gcMtpOpGetPartialObject); }
    Bytes_t Expected(std::size_t at, std::size_t n) const
    {
        return Bytes_t(content.begin() + static_cast<std::ptrdiff_t>(at),
                       content.begin() + static_cast<std::ptrdiff_t>(at + n));
    }

    FakeMtpResponder_t* device = nullptr;
    std::unique_ptr<Controller_t> controller;
    Bytes_t content;
    // Kept so that a test can cut the object on the device after it was added.
    std::uint32_t handle = 0;
};

TEST_F(CardMedia, ReadsStraightFromTheDeviceUpToTheEnd)
{
    CardMedia_t medium(*controller, Object(10000), L"/mirror/drive/map.img");
    EXPECT_EQ(medium.Size(), 10000u);
    EXPECT_TRUE(medium.IsReadOnly());
    EXPECT_FALSE(medium.IsBandwidthLimited());
    EXPECT_EQ(medium.Name(), L"/mirror/drive/map.img");

    Bytes_t buffer(8192);
    medium.Seek(4090);
    EXPECT_EQ(medium.Read(buffer.data(), 10), 10u);
    EXPECT_EQ(Bytes_t(buffer.begin(), buffer.begin() + 10), Expected(4090, 10));
    // Each read is one transaction; nothing is kept for the next.
    EXPECT_EQ(medium.Read(buffer.data(), 10), 10u);
    EXPECT_EQ(Bytes_t(buffer.begin(), buffer.begin() + 10), Expected(4100, 10));
    EXPECT_EQ(Fetches(), 2u);

    // A block asked across the end gives what the object holds; at the end nothing.
    medium.Seek(9000);
    EXPECT_EQ(medium.Read(buffer.data(), 4096), 1000u);
    EXPECT_EQ(Bytes_t(buffer.begin(), buffer.begin() + 1000), Expected(9000, 1000));
    // The read before stopped at 10000, the object's end, so this one returns without a
    // transaction and the count stays at three.
    EXPECT_EQ(medium.Read(buffer.data(), 4096), 0u);
    EXPECT_EQ(Fetches(), 3u);

    medium.Seek(10000);
    EXPECT_THROW(medium.Seek(10001), fil::BadFilePosition_t);
}

TEST_F(CardMedia, ALargeReadIsAskedInPieces)
{
    // Two full pieces and one of 5 bytes make the three fetches expected below.
    const std::size_t size = 2 * CardMedia_t::gcMaxPiece + 5;
    CardMedia_t medium(*controller, Object(size), L"/mirror/drive/map.img");
    Bytes_t buffer(size);
    EXPECT_EQ(medium.Read(buffer.data(), size), size);
    EXPECT_EQ(buffer, content);
    EXPECT_EQ(Fetches(), 3u);
}

TEST_F(CardMedia, AReadTheDeviceAnswersShortLeavesThePosition)
{
    // The medium comes before the cut: afterwards the responder would report 4000 bytes as the
    // object's size, and the read below would be an ordinary one at the end.
    CardMedia_t medium(*controller, Object(8192), L"/mirror/drive/map.img");
    // The transfer is cut off after 4,000 bytes.
    device->Cut(handle, 4000);
    Bytes_t buffer(100);
    // The device still has bytes 3950 to 3999, 50 of the 100 asked for. That is a failure and not
    // a short result, because the medium counts on 8192 bytes.
    medium.Seek(3950);
    try
    {
        medium.Read(buffer.data(), 100);
        ADD_FAILURE() << "a short read passed";
    }
    catch (const fil::MediaUnavailable_t& error)
    {
        // The message names the folder part of the medium's path, not the file.
        EXPECT_EQ(error.Message(), L"Drive: /mirror/drive/");
    }
    // Without a new seek this gets the bytes from 3950 on, which proves that the failed read did
    // not move the position.
    EXPECT_EQ(medium.Read(buffer.data(), 50), 50u);
    EXPECT_EQ(Bytes_t(buffer.begin(), buffer.begin() + 50), Expected(3950, 50));
    // Neither does a device that refuses the read.
    device->Refuse(gcMtpOpGetPartialObject, gcMtpRespGeneralError);
    EXPECT_THROW(medium.Read(buffer.data(), 1), fil::MediaUnavailable_t);
}

TEST_F(CardMedia, ADeviceThatDidNotOpenHasNoMedium)
{
    auto owned = std::make_unique<FakeUsbBus_t>();
    owned->Add(L"usb:9-9", 0x1234).busy = true;
    Controller_t closed(std::move(owned), [] { return 0x1234; });
    EXPECT_THROW(CardMedia_t(closed, {L"usb:9-9", L"1"}, L"/mirror/x"), Exception_t);
}
} // namespace
