/*
 * Checks the reduced device used when a device description is not valid XML. The part number is
 * found by a plain text scan within size limits, and the device itself offers only a software
 * update and the map images in three folders. Files in a scratch folder play the volume.
 */
#include "ODX/odx_InvalidXmlDevice.h"
#include "ODX/odx_DeviceXfer.h"

#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using namespace odx;

// The reduced device on a folder, as a derived kind installs it.
class FolderDevice_t : public InvalidXmlDevice_t
{
public:
    // The base constructor takes only a name and a part number; paths on the volume need mXfer, so
    // it is set here.
    explicit FolderDevice_t(const std::wstring& root) : InvalidXmlDevice_t(L"Unit", L"123-A")
    {
        mXfer.reset(new DeviceXfer_t(root, L"Unit"));
    }
};

// Brings a text to an exact length with blanks; a text longer than the size would be cut, so the
// sizes below exceed their texts.
std::string Padded(std::string text, std::size_t size)
{
    text.resize(size, ' ');
    return text;
}

TEST(PartNumberFromInvalidXml, TextScan)
{
    const std::string tags = "<Model><PartNumber>X</PartNumber></Model>";
    struct Case_t
    {
        const char* what;
        std::string content;
        std::wstring partNumber;
    };
    // The tags take 41 bytes, so padding alone decides between 51 bytes, too short to be scanned,
    // and 52. Only the first 2,048 bytes count: with 2,028 blanks in front, just the 20 bytes up
    // to the X fit and the closing tags are lost. Tags must match in case, the part number must
    // lie inside a closed Model, and a zero or non-ASCII byte ahead of the result gives an empty
    // one.
    const std::vector<Case_t> cases = {
        {"51 bytes", Padded(tags, 51), L""},
        {"52 bytes", Padded(tags, 52), L"X"},
        {"trimmed", Padded("<Model><PartNumber> \t123-X4567-89\r\n</PartNumber></Model>", 60),
         L"123-X4567-89"},
        {"beyond 2,048 bytes", std::string(2048, ' ') + tags, L""},
        {"cut at 2,048 bytes", std::string(2048 - 20, ' ') + tags, L""},
        {"outside the model", Padded("<PartNumber>Y</PartNumber><Model>Z</Model>", 60), L""},
        {"in the model after another outside",
         Padded("<PartNumber>Y</PartNumber><Model><PartNumber>Z</PartNumber></Model>", 80), L"Z"},
        {"model not closed", Padded("<Model><PartNumber>X</PartNumber>", 60), L""},
        {"tags in other case", Padded("<model><PartNumber>X</PartNumber></model>", 60), L""},
        {"zero byte before the tags", Padded(std::string("a\0", 2) + tags, 60), L""},
        {"not ASCII", Padded("<Model><PartNumber>\xc3\xa9</PartNumber></Model>", 60), L""},
    };
    win::test::ScratchFolder_t scratch;
    for (const Case_t& test : cases)
        EXPECT_EQ(PartNumberFromInvalidXml(scratch.Write("d.xml", test.content)), test.partNumber)
            << test.what;
    // A file that does not exist gives an empty part number, not an exception.
    EXPECT_EQ(PartNumberFromInvalidXml(scratch.W("missing.xml")), L"");
}

TEST(InvalidXmlDevice, UpdateLocationPrefersTheSystemFolder)
{
    win::test::ScratchFolder_t scratch;
    const FolderDevice_t device(scratch.W());
    EXPECT_EQ(device.LocationForUpdate(), scratch.W("Orvelt/OUPDATE.OCD"));
    // The folder appears after the device was built, and the same const device then answers
    // differently, so the choice is made at each call.
    std::filesystem::create_directories(scratch.Path(".System"));
    EXPECT_EQ(device.LocationForUpdate(), scratch.W(".System/OUPDATE.OCD"));
    EXPECT_EQ(device.VolumePrefix(), scratch.W());
}

TEST(InvalidXmlDevice, OnlySoftwareUpdateForEveryDevice)
{
    const InvalidXmlDevice_t a(L"A", L"1");
    const InvalidXmlDevice_t b(a);
    EXPECT_EQ(a.Capabilities(), Capabilities_t{Capability_t::eSoftwareUpdate});
    // Compares addresses: both devices refer to one shared set of capabilities.
    EXPECT_EQ(&a.Capabilities(), &b.Capabilities());
    EXPECT_EQ(b.DisplayName(), L"A");
    EXPECT_EQ(b.PartNumber(), L"1");
}

TEST(InvalidXmlDevice, MapLocationsOfTheThreeFolders)
{
    win::test::ScratchFolder_t scratch;
    // Only .img files below Map, Orvelt and .System count, subfolders included; the text file and
    // the image in Other must stay out. The expected order is Orvelt, Map, .System, not that of
    // creation.
    scratch.Write("Map/m.img", "m");
    scratch.Write("Orvelt/Sub/o.img", "o");
    scratch.Write(".System/s.img", "s");
    scratch.Write("Orvelt/o.txt", "t");
    scratch.Write("Other/x.img", "x");
    FolderDevice_t device(scratch.W());
    EXPECT_EQ(device.MapLocations(),
              (std::vector<std::wstring>{scratch.W("Orvelt/Sub/o.img"), scratch.W("Map/m.img"),
                                         scratch.W(".System/s.img")}));
}
} // namespace
