/*
 * Checks the binary datasets that describe objects and storages, both written and parsed. Sample
 * datasets are serialized, parsed back and compared, then shortened byte by byte to prove that an
 * incomplete one is refused. Other tests cover the length limit of strings and the datasets built
 * from local files and folders. Layout errors show up in the fields after the changed one, which
 * is why later strings are checked as well.
 */
#include "MTP/mtp_Codes.h"
#include "MTP/mtp_DataStream.h"
#include "MTP/mtp_Exception.h"
#include "MTP/mtp_ObjectInfo.h"
#include "MTP/mtp_StorageInfo.h"
#include "MTP/mtp_Text.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace mtp;
using Bytes_t = std::vector<std::uint8_t>;

// The small numbers all differ, so a field read from its neighbour's place gives a wrong value.
// The accented letter checks that a character outside ASCII still takes one 16-bit unit.
ObjectInfo_t Sample()
{
    ObjectInfo_t info;
    info.storageId = 0x00010001;
    info.objectFormat = gcMtpObjFmtText;
    info.protectionStatus = 1;
    info.compressedSize = 123456;
    info.thumbFormat = 0x3801;
    info.thumbCompressedSize = 2;
    info.thumbPixWidth = 3;
    info.thumbPixHeight = 4;
    info.imagePixWidth = 5;
    info.imagePixHeight = 6;
    info.imageBitDepth = 7;
    info.parentObject = 0x42;
    info.associationType = 8;
    info.associationDesc = 9;
    info.sequenceNumber = 10;
    info.fileName = L"Caf\u00e9.opf";
    info.captureDate = L"20240101T120000Z";
    info.modificationDate = L"20240102T130000.5";
    info.keywords = L"poi";
    return info;
}

Bytes_t Data(const ObjectInfo_t& info)
{
    Bytes_t bytes;
    info.GetData(bytes);
    return bytes;
}

TEST(ObjectInfo, RoundTripsByteForByte)
{
    // A string is a count byte and then 16-bit units with a terminating zero, so the 8 characters
    // of the file name take 1 + 9 * 2 = 19 bytes.
    const Bytes_t bytes = Data(Sample());
    // 15 numbers (4 of them u16) and four strings.
    ASSERT_EQ(bytes.size(), 11 * 4 + 4 * 2 + 19 + 35 + 37 + 9);
    const ObjectInfo_t back(bytes);
    EXPECT_EQ(back.fileName, L"Caf\u00e9.opf");
    EXPECT_EQ(back.parentObject, 0x42U);
    EXPECT_EQ(back.associationType, 8);
    EXPECT_EQ(back.keywords, L"poi");
    EXPECT_EQ(Data(back), bytes);

    // Bytes after the keywords are ignored.
    Bytes_t longer = bytes;
    longer.push_back(0xAB);
    EXPECT_EQ(Data(ObjectInfo_t(longer)), bytes);
}

TEST(ObjectInfo, ADatasetCutBeforeTheEndOfTheKeywordsFails)
{
    const Bytes_t bytes = Data(Sample());
    // Some of these cuts fall exactly between two fields, such as 143 of the 152 bytes, where just
    // the keywords are missing. They have to fail like the others.
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        const Bytes_t cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        try
        {
            ObjectInfo_t info(cut);
            ADD_FAILURE() << "a dataset of " << size << " bytes parsed";
        }
        catch (const Exception_t& e)
        {
            EXPECT_EQ(e.Reason(), L"Incorrect data size for type Object Info.");
        }
    }
}

TEST(ObjectInfo, ALongNameIsCutAndTheFieldsAfterItStayInPlace)
{
    ObjectInfo_t info = Sample();
    info.fileName = std::wstring(300, L'n');
    const ObjectInfo_t back(Data(info));
    // The count is one byte and includes the terminator, so 255 units leave room for 254
    // characters.
    EXPECT_EQ(back.fileName, std::wstring(254, L'n'));
    EXPECT_EQ(back.captureDate, L"20240101T120000Z");
    EXPECT_EQ(back.keywords, L"poi");

    // A received name of N = 200 takes 401 bytes.
    Bytes_t bytes = Data(Sample());
    // The file name begins right after the numbers, at offset 52.
    const std::size_t at = 11 * 4 + 4 * 2;
    // The braces make one element of value 200; parentheses would make 200 zero bytes. The count
    // stands for 199 characters and the terminator, and it is too large for a signed byte.
    Bytes_t name = {200};
    for (int i = 0; i < 199; ++i)
        name.insert(name.end(), {'m', 0});
    name.insert(name.end(), {0, 0});
    // The 19 bytes are the sample's own name; the strings behind it move up unchanged.
    bytes.erase(bytes.begin() + at, bytes.begin() + at + 19);
    bytes.insert(bytes.begin() + at, name.begin(), name.end());
    const ObjectInfo_t received(bytes);
    EXPECT_EQ(received.fileName, std::wstring(199, L'm'));
    EXPECT_EQ(received.modificationDate, L"20240102T130000.5");
}

TEST(ObjectInfo, BuiltForLocalEntriesAndNewFolders)
{
    tst::ScratchFolder_t scratch;
    const std::wstring file = scratch.Write("a.opf", std::string(1234, 'x'));
    const ObjectInfo_t forFile(0x10001, 0x20, file, L"b.opf");
    EXPECT_EQ(forFile.storageId, 0x10001U);
    EXPECT_EQ(forFile.parentObject, 0x20U);
    EXPECT_EQ(forFile.fileName, L"b.opf");
    EXPECT_EQ(forFile.objectFormat, gcMtpObjFmtUnknown);
    EXPECT_EQ(forFile.compressedSize, 1234U);
    EXPECT_TRUE(TimeFromMtpDateString(forFile.modificationDate).IsKnown());
    // The length of a date such as 20240101T120000Z.
    EXPECT_EQ(forFile.modificationDate.size(), 16U);
    EXPECT_EQ(forFile.captureDate.size(), 16U);

    // The path decides the kind: it leads to a folder, so the dataset describes one and its size
    // is 0.
    const ObjectInfo_t forFolder(1, 2, scratch.W(), L"POI");
    EXPECT_EQ(forFolder.objectFormat, gcMtpObjFmtAssociation);
    EXPECT_EQ(forFolder.associationType, gcMtpAssocTypeGenericFolder);
    EXPECT_EQ(forFolder.compressedSize, 0U);

    // A path that does not exist is no error here; the dataset keeps the unknown format and has no
    // date.
    const ObjectInfo_t missing(1, 2, scratch.W("none"), L"none");
    EXPECT_EQ(missing.objectFormat, gcMtpObjFmtUnknown);
    EXPECT_TRUE(missing.modificationDate.empty());

    // This form takes no local path, so there is no entry whose date it could carry.
    const ObjectInfo_t folder(1, 0, L"Orvelt");
    EXPECT_EQ(folder.objectFormat, gcMtpObjFmtAssociation);
    EXPECT_EQ(folder.associationType, gcMtpAssocTypeGenericFolder);
    EXPECT_EQ(folder.fileName, L"Orvelt");
    EXPECT_TRUE(folder.modificationDate.empty());
}

TEST(StorageInfo, ParsesTheDatasetAndRefusesACutOne)
{
    DataStream_t stream;
    stream << std::uint16_t(gcMtpStorageTypeRemovableRam) << std::uint16_t(2) << std::uint16_t(0);
    // Wider than 32 bits, so a parser that drops the upper half of the capacity fails.
    const std::uint64_t capacity = 0x123456789ULL;
    const std::uint64_t free = 0x23456789ULL;
    // The two 64-bit numbers go in as raw bytes, between the 16-bit fields and the 32-bit object
    // count.
    stream.BinOutput(&capacity, 8);
    stream.BinOutput(&free, 8);
    stream << std::uint32_t(0xFFFFFFFF) << std::wstring(L"SD Card") << std::wstring(L"");
    const Bytes_t bytes = stream.Bytes();

    const StorageInfo_t info(bytes);
    EXPECT_EQ(info.storageType, gcMtpStorageTypeRemovableRam);
    EXPECT_EQ(info.fileSystemType, 2);
    EXPECT_EQ(info.maxCapacity, capacity);
    EXPECT_EQ(info.freeSpaceInBytes, free);
    EXPECT_EQ(info.freeSpaceInObjects, 0xFFFFFFFFU);
    EXPECT_EQ(info.storageDescription, L"SD Card");
    EXPECT_EQ(info.volumeIdentifier, L"");

    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_THROW(StorageInfo_t(
                         Bytes_t(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size))),
                     Exception_t)
            << size;
}
} // namespace
