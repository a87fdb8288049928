/*
 * Writes small XML device descriptions into a scratch folder, opens them and checks what the
 * resulting readers answer about capabilities, transfer locations, update files, extensions and
 * renaming. The string helpers nest: File entries go into DataType, DataType and Update entries go
 * into Storage, and Open passes the whole through Description, the disk and the factory. Open
 * hands back folder, reader and path together, so a test can still change or reread the file
 * behind its reader. Several tests run one text under both schema versions and spell out where the
 * two readers answer differently.
 */
#include "ODX/odx_DeviceExtension.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltDeviceFilev1.h"
#include "ODX/odx_OrveltDeviceFilev2.h"
#include "ODX/tests/odx_DescriptionFixtures.h"

#include "GLO/glo_String.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace odx
{
namespace
{
using Strings_t = std::vector<std::wstring>;
using test::Description;

constexpr XferDirection_t gcTo = XferDirection_t::eToDevice;
constexpr XferDirection_t gcFrom = XferDirection_t::eFromDevice;

// One "File" entry; an empty identifier, path or base name is left out.
std::string File(const std::string& identifier, const std::string& path, const std::string& base,
                 const std::string& extension, const std::string& direction)
{
    // The "Specification" element is written even without an identifier, so File("", "", "", "x",
    // "InputToUnit") gives an empty "Specification" and a location holding only its extension. The
    // arguments go in unescaped, which lets tests pass percent codes but means that markup
    // characters would become XML.
    return "<File><Specification>" +
           (identifier.empty() ? "" : "<Identifier>" + identifier + "</Identifier>") +
           "</Specification><Location>" + (path.empty() ? "" : "<Path>" + path + "</Path>") +
           (base.empty() ? "" : "<BaseName>" + base + "</BaseName>") + "<FileExtension>" +
           extension + "</FileExtension></Location><TransferDirection>" + direction +
           "</TransferDirection></File>\n";
}

// The files argument is the joined text of any number of File results; an empty string gives a
// data type without files, which is enough for some capabilities.
std::string DataType(const std::string& name, const std::string& files)
{
    return "<DataType><Name>" + name + "</Name>" + files + "</DataType>\n";
}

// The rest follows "Version" unchanged, so callers must give its elements in schema order:
// "Description", "Path", then "FileName".
std::string Update(const std::string& partNumber, int major, int minor, const std::string& rest)
{
    return "<UpdateFile><PartNumber>" + partNumber + "</PartNumber><Version><Major>" +
           std::to_string(major) + "</Major><Minor>" + std::to_string(minor) +
           "</Minor></Version>" + rest + "</UpdateFile>\n";
}

std::string Storage(const std::string& content)
{
    return "<MassStorageMode>" + content + "</MassStorageMode>\n";
}

// Keeps the folder and the reader alive together. The folder is declared first and so destroyed
// last, after the reader that was opened from it.
struct Opened_t
{
    tst::ScratchFolder_t folder;
    glo::AutoPtr<OrveltDeviceFileIntf_t> reader;
    std::wstring path;
};

// The description, written to "Orvelt/OrveltDevice.xml" of a new folder and opened by the
// factory.
std::unique_ptr<Opened_t> Open(const std::string& children, const std::string& version = test::gcV2)
{
    auto opened = std::make_unique<Opened_t>();
    opened->path = opened->folder.Write("Orvelt/OrveltDevice.xml", Description(children, version));
    // Take moves the reader out of the temporary that the factory returns; the AutoPtr owns it
    // from here on.
    opened->reader.reset(OrveltDeviceFileFactory_t().GetDeviceFile(opened->path).Take());
    return opened;
}

// Gives the reason of the factory's refusal, or the text "no exception" if it accepted the
// description. Exceptions of unrelated types are not caught and fail the calling test.
std::wstring FactoryError(const std::string& text)
{
    tst::ScratchFolder_t folder;
    try
    {
        OrveltDeviceFileFactory_t().GetDeviceFile(folder.Write("OrveltDevice.xml", text));
    }
    catch (const InvalidOrveltDeviceFile_t& error)
    {
        return error.Reason();
    }
    return L"no exception";
}

// Lets the tests name capabilities by their numbers. The cast is unchecked, so a number without an
// enumerator goes through as it is.
Capabilities_t Caps(std::initializer_list<int> values)
{
    Capabilities_t caps;
    for (int value : values)
        caps.insert(static_cast<Capability_t>(value));
    return caps;
}

// The path carries a percent code to show decoding, and the "d:Bogus" child makes the extension
// invalid. A test that needs a valid one cuts that child out again.
const std::string gcDtlExtension = "<Extensions><d:DataTypeLocationExtension xmlns:d=\"" +
                                   test::Ns(test::gcDtl1) +
                                   "\"><d:ExternalPath>Maps/My%20Maps</d:ExternalPath>"
                                   "<d:Bogus/></d:DataTypeLocationExtension></Extensions>";
} // namespace

TEST(OrveltDeviceFile, ThePoiRoadGivesCapability27AndTheFileLocation)
{
    // The name is in lower case and is still found through gcCustomPOI. The next test has the same
    // file without a path, under the name "CustomPOI", and gets no 27.
    const auto opened = Open(
        Storage(DataType("custompoi", File("OPF0.0", "Orvelt/POI", "", "opf", "InputToUnit"))));
    OrveltDeviceFileIntf_t& reader = *opened->reader;
    ASSERT_NE(dynamic_cast<OrveltDeviceFilev2_t*>(&reader), nullptr);
    EXPECT_EQ(reader.Capabilities(KnownIdentifiers()), Caps({3, 24, 25, 27}));
    // The folder comes from the description and the extension from its file entry. "BaseName" is
    // left out, so the caller's "poi" fills the gap: "Orvelt/POI" + "/" + "poi" + ".opf".
    EXPECT_EQ(reader.LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"poi", gcTo),
              Strings_t{L"Orvelt/POI/poi.opf"});
    // Without a name from the caller or the description, "*" stands for it. The identifier matches
    // in lower case here, although capabilities compare it exactly, and the default folder "x"
    // goes unused because the file has a path.
    EXPECT_EQ(reader.LocationForXfer(gcCustomPOI, L"opf0.0", L"x", gcTo),
              Strings_t{L"Orvelt/POI/*.opf"});
    // The one file goes to the device, so the other direction gives an empty list and not a
    // location in the default folder.
    EXPECT_TRUE(reader.LocationForXfer(gcCustomPOI, gcOPF, L"F", L"poi", gcFrom).empty());
    EXPECT_EQ(reader.DisplayName().IsKnown(), false);
    EXPECT_EQ(reader.PartNumber(), L"123-X4567-89");
    EXPECT_EQ(reader.ModelVersion(), 350);
    EXPECT_EQ(reader.ModelDescription(), L"Trail 500");
    // This value is above 2147483647, the largest signed 32-bit number, so it comes back right
    // only if the whole way is unsigned.
    EXPECT_EQ(reader.UnitId(), 3812345678u);
}

TEST(OrveltDeviceFile, TheFirstCapabilitiesAreKept)
{
    const auto opened =
        Open(Storage(DataType("CustomPOI", File("OPF0.0", "", "", "opf", "InputToUnit"))));
    // An empty set of known identifiers gives the same answer as the full one, so these three do
    // not depend on it.
    EXPECT_EQ(opened->reader->Capabilities({}), Caps({3, 24, 25}));
    EXPECT_EQ(opened->reader->Capabilities(KnownIdentifiers()), Caps({3, 24, 25}));
}

TEST(OrveltDeviceFile, CapabilityRulesOfVersion2)
{
    // The three entries carry no identifier and differ only in direction. "inputoutput" in lower
    // case must count as both, as the LaneAssist case shows with 37 and 38.
    const std::string to = File("", "", "", "x", "InputToUnit");
    const std::string from = File("", "", "", "x", "OutputFromUnit");
    const std::string both = File("", "", "", "x", "inputoutput");
    // Each case lists only what its data types add. "GPSData" to the device adds 7, 9, 11 and 18,
    // from the device 8, 10, 12 and 18. "LinkedPhotos" alone gives 18, but beside
    // "GeotaggedPhotos" it gives 19 instead.
    const struct
    {
        std::string storage;
        Capabilities_t expected;
    } cases[] = {
        {DataType("GPSData", to), Caps({7, 9, 11, 18})},
        {DataType("GPSData", from), Caps({8, 10, 12, 18})},
        {DataType("UserDataSync", ""), Caps({7, 8, 9, 10, 11, 12, 21})},
        {DataType("ASR", ""), Caps({36})},
        {DataType("SupplementalMaps", File("IMG-Format1", "", "", "img", "InputToUnit")),
         Caps({0})},
        {DataType("SupplementalMaps", File("IMG-Format2", "", "", "img", "InputOutput")),
         Caps({0, 1, 2})},
        // Known identifiers compare exactly: a lower-case format is no known one.
        {DataType("CustomPOI", File("opf0.0", "", "", "opf", "InputToUnit")), Caps({})},
        {DataType("LinkedPhotos", "") + DataType("GeotaggedPhotos", to), Caps({19})},
        {DataType("LinkedPhotos", ""), Caps({18})},
        {DataType("LaneAssist", both), Caps({37, 38})},
        {DataType("PreProgrammedLaneAssistFull", to), Caps({39})},
        {DataType("NamedTrails", "") + DataType("External Point Addressing", ""), Caps({6, 66})},
        {DataType("SonarRecordings", from) + DataType("NMaps", to), Caps({5, 65})},
        {DataType("FIT_TYPE_4", from) + DataType("Corvaine", both), Caps({13, 14, 22})},
        {Update("123-X4567-89", 1, 0, "") + Update("123-X0000-00", 1, 0, ""), Caps({26})},
    };
    for (const auto& c : cases)
    {
        Capabilities_t expected = c.expected;
        // These three are expected in each case, so the table leaves them out. A case with
        // Caps({}) therefore still expects exactly these three.
        expected.insert(
            {Capability_t::eMapFacilities, Capability_t::eUnitId, Capability_t::eProductInventory});
        // The temporary from Open lives until the end of the full expression, so the folder and
        // the reader are still there while Capabilities runs.
        EXPECT_EQ(Open(Storage(c.storage))->reader->Capabilities(KnownIdentifiers()), expected)
            << c.storage;
    }
    // Without "MassStorageMode" 24 is missing, which the storage descriptions in the tests above
    // do get.
    EXPECT_EQ(Open("")->reader->Capabilities(KnownIdentifiers()), Caps({3, 25}));
}

TEST(OrveltDeviceFile, CapabilityRulesOfVersion1)
{
    const std::string to = File("", "", "", "x", "InputToUnit");
    // Version 1 reports 26 even for a bare description, where version 2 answers just 3 and 25.
    EXPECT_EQ(Open("", test::gcV1)->reader->Capabilities(KnownIdentifiers()), Caps({3, 25, 26}));
    // Mixes data types that version 1 passes over with some that it knows. Version 2 derives 5,
    // 65, 36, 6 and 66 from the first five; none of these may show up here, while 27 and 39 remain
    // for the lane assist and "customPOI" entries.
    const std::string unknownToVersion1 =
        DataType("SonarRecordings", File("", "", "", "x", "OutputFromUnit")) +
        DataType("NMaps", to) + DataType("ASR", "") + DataType("NamedTrails", "") +
        DataType("External Point Addressing", "") + DataType("PreProgrammedLaneAssistFull", to) +
        DataType("PreProgrammedLaneAssist", to) +
        DataType("customPOI", File("OPF0.0", "", "", "opf", "InputToUnit"));
    const auto opened = Open(Storage(unknownToVersion1), test::gcV1);
    ASSERT_NE(dynamic_cast<OrveltDeviceFilev1_t*>(opened->reader.get()), nullptr);
    EXPECT_EQ(opened->reader->Capabilities(KnownIdentifiers()), Caps({3, 24, 25, 26, 27, 39}));
}

TEST(OrveltDeviceFile, LocationsTrimDecodeAndKeepOrder)
{
    // Two data types whose names differ only in case are searched as one, in document order. The
    // files cover a path with outer slashes and a percent code, a doubled leading slash with a
    // base name, and an entry with neither identifier nor path.
    const std::string storage =
        Storage(DataType("GPSData", File("GPX", "/Orvelt/My%20GPX/", "", "gpx", "inputoutput") +
                                        File("GPX", "//Deep", "Current", "gpx", "OutputFromUnit") +
                                        File("", "", "", "gpx", "OutputFromUnit")) +
                DataType("gpsdata", File("gpx", "Second", "two", "gpx", "InputToUnit")));
    for (const std::string& version : {test::gcV2, test::gcV1})
    {
        const auto opened = Open(storage, version);
        const OrveltDeviceFileIntf_t& reader = *opened->reader;
        const bool v1 = version == test::gcV1;
        // With a name given, version 2 trims one slash at each end of the path, while version 1
        // keeps both and so gets "//" before the name. The second file has its own base name,
        // "two", which wins over the caller's "name".
        EXPECT_EQ(reader.LocationForXfer(gcGPSData, L"GPX", L"Def", L"name", gcTo),
                  (Strings_t{v1 ? L"/Orvelt/My GPX//name.gpx" : L"Orvelt/My GPX/name.gpx",
                             L"Second/two.gpx"}));
        // Without a name both versions trim. Just one leading slash goes, so "//Deep" becomes
        // "/Deep".
        EXPECT_EQ(reader.LocationForXfer(gcGPSData, L"GPX", L"Def", gcFrom),
                  (Strings_t{L"Orvelt/My GPX/*.gpx", L"/Deep/Current.gpx"}));
        // An empty identifier selects the file that has none, not all of them. That file has no
        // path, so the default folder "Def" is used.
        EXPECT_EQ(reader.LocationForXfer(gcGPSData, L"", L"Def", L"n", gcFrom),
                  Strings_t{L"Def/n.gpx"});
        // "KML" matches nothing and adds nothing; "GPX" brings its two files.
        EXPECT_EQ(
            reader.LocationForXfer(gcGPSData, Strings_t{L"KML", L"GPX"}, L"D", L"n", gcTo).size(),
            2u);
        // An empty list of identifiers selects nothing; it does not mean that any identifier will
        // do.
        EXPECT_TRUE(reader.LocationForXfer(gcGPSData, Strings_t{}, L"D", L"n", gcTo).empty());
        EXPECT_EQ(
            reader.AllLocationsForReceiving(),
            (std::set<std::wstring>{L"/*.gpx", L"/Deep/Current.gpx", L"Orvelt/My GPX/*.gpx"}));
        // Repeated identifiers are kept, one for each file of that direction, and the file without
        // an identifier adds no empty entry.
        EXPECT_EQ(reader.XferIdentifiers(L"GPSDATA", gcFrom), (Strings_t{L"GPX", L"GPX"}));
        // The format is compared exactly, unlike in the location lookups. Lower-case "gpx" is the
        // identifier of the "InputToUnit" file alone, so it is supported in this direction and not
        // in the other.
        EXPECT_TRUE(reader.SupportsFileFormat(gcGPSData, gcTo, L"gpx"));
        EXPECT_FALSE(reader.SupportsFileFormat(gcGPSData, gcFrom, L"gpx"));
        // Version 2 lists just the files with a base name of their own, whatever their direction;
        // version 1 gives an empty list.
        EXPECT_EQ(reader.AllFilesForIdentifier(L"gpx", L"F"),
                  v1 ? Strings_t{} : (Strings_t{L"/Deep/Current.gpx", L"Second/two.gpx"}));
        // The two pieces find "GPSData" despite their order and case. The path comes back as
        // written, neither decoded nor trimmed.
        EXPECT_EQ(reader.PathForDataType(L"data", L"GPS").Value(), L"/Orvelt/My%20GPX/");
        EXPECT_FALSE(reader.PathForDataType(L"Other", L"").IsKnown());
    }
}

TEST(OrveltDeviceFile, LocationsOffTheVolumeAreLeftOut)
{
    // Decoded, the first three paths are "../../etc", "Orvelt/../.." and "///root", and the fourth
    // file has a slash in its base name. The check has to see the decoded text, since
    // "..%2f..%2fetc" holds no separator before that. In the fifth, "..x" is an ordinary folder
    // name, so that file stays.
    const auto opened = Open(Storage(
        DataType("CustomPOI", File("OPF0.0", "..%2f..%2fetc", "", "opf", "InputOutput") +
                                  File("OPF0.0", "Orvelt/%2e%2e/..", "", "opf", "InputOutput") +
                                  File("OPF0.0", "%2F%2F%2Froot", "", "opf", "InputOutput") +
                                  File("OPF0.0", "ok", "a/b", "opf", "InputOutput") +
                                  File("OPF0.0", "Orvelt/..x/POI", "", "opf", "InputOutput")) +
        Update("123-X4567-89", 1, 0, "<Path>%2e%2e</Path><FileName>u.bin</FileName>")));
    const OrveltDeviceFileIntf_t& reader = *opened->reader;
    EXPECT_EQ(reader.LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", L"poi", gcTo),
              Strings_t{L"Orvelt/..x/POI/poi.opf"});
    EXPECT_EQ(reader.LocationForXfer(gcCustomPOI, gcOPF, L"Orvelt/POI", gcTo),
              Strings_t{L"Orvelt/..x/POI/*.opf"});
    EXPECT_EQ(reader.AllLocationsForReceiving(), std::set<std::wstring>{L"Orvelt/..x/POI/*.opf"});
    // Empty for two reasons: four of the files have no base name, and the one that has, "a/b", is
    // dropped for its slash.
    EXPECT_TRUE(reader.AllFilesForIdentifier(gcOPF, L"F").empty());
    // The part number is listed, but its path decodes to "..", so the answer is empty and does not
    // fall back to the defaults "F" and "n".
    EXPECT_EQ(reader.LocationForUpdate(L"123-X4567-89", L"F", L"n"), L"");
}

TEST(OrveltDeviceFile, UpdateFiles)
{
    const std::string storage =
        Storage(Update("123-X4567-89", 3, 5,
                       "<Description>system</Description><Path>/Orvelt/Up%20d/</Path>"
                       "<FileName>GUPDATE.GCD</FileName>") +
                Update("123-Y0000-00", 1, 2, "") +
                Update("123-Z0000-00", 0, 7, "<FileName>z.bin</FileName>"));
    for (const std::string& version : {test::gcV2, test::gcV1})
    {
        const auto opened = Open(storage, version);
        const OrveltDeviceFileIntf_t& reader = *opened->reader;
        // The version is major times 100 plus minor: 3 * 100 + 5 = 305. The lookup is exact, so
        // the lower-case part number on the next line gives 0.
        EXPECT_EQ(reader.CurrentVersion(L"123-X4567-89"), 305);
        EXPECT_EQ(reader.CurrentVersion(L"123-x4567-89"), 0);
        EXPECT_EQ(reader.LocationForUpdate(L"123-X4567-89", L"F", L"n"),
                  version == test::gcV1 ? L"/Orvelt/Up d//GUPDATE.GCD"
                                        : L"Orvelt/Up d/GUPDATE.GCD");
        // This entry has neither path nor file name, so both defaults are used. A part number that
        // is not listed gives an empty string instead.
        EXPECT_EQ(reader.LocationForUpdate(L"123-Y0000-00", L"F", L"n"), L"F/n");
        EXPECT_EQ(reader.LocationForUpdate(L"none", L"F", L"n"), L"");
        // Compares the path in its escaped form, without regard to case or to the slashes around
        // it.
        EXPECT_EQ(reader.PartNumberForLocation(L"orvelt/up%20d", L"gupdate.gcd").Value(),
                  L"123-X4567-89");
        // Ignores case, unlike CurrentVersion, and returns the text as written: the path's own
        // closing slash and the joining one both stay.
        EXPECT_EQ(reader.LocationForPartNumber(L"123-x4567-89").Value(),
                  L"/Orvelt/Up%20d//GUPDATE.GCD");
        EXPECT_EQ(reader.PathForUpdateFilename(L"gupdate.gcd").Value(), L"/Orvelt/Up%20d/");
        // The file name is listed but has no path, so nothing is known. Looking up the part number
        // by the same name works without one.
        EXPECT_FALSE(reader.PathForUpdateFilename(L"z.bin").IsKnown());
        EXPECT_EQ(reader.PartNumberForUpdateFilename(L"Z.BIN").Value(), L"123-Z0000-00");
        EXPECT_EQ(reader.UpdateFilePartNumbers(),
                  (Strings_t{L"123-X4567-89", L"123-Y0000-00", L"123-Z0000-00"}));
        // The inventory has one region for each update file, in document order. The version 305 is
        // packed as above, and a missing "Description" turns into an empty mText3.
        const ioa::ProductInventory_t inventory = reader.ProductInventory();
        EXPECT_EQ(inventory.mPacketId, 247);
        ASSERT_EQ(inventory.mRegions.size(), 3u);
        EXPECT_EQ(inventory.mRegions[0],
                  ioa::RegionInfo_t(0, 305, {}, L"123-X4567-89", L"123-X4567-89", L"system"));
        EXPECT_EQ(inventory.mRegions[2].mText3, L"");
    }
}

TEST(OrveltDeviceFile, WithoutMassStorageMode)
{
    for (const std::string& version : {test::gcV2, test::gcV1})
    {
        const auto opened = Open("<DisplayName>Mine</DisplayName>", version);
        const OrveltDeviceFileIntf_t& reader = *opened->reader;
        EXPECT_EQ(reader.DisplayName().Value(), L"Mine");
        // Without storage there are no update files to ask, so the model's own part number gets
        // the model's software version, and others get 0.
        EXPECT_EQ(reader.CurrentVersion(L"123-X4567-89"), 350);
        EXPECT_EQ(reader.CurrentVersion(L"other"), 0);
        // Here any part number gets the default location. Once "MassStorageMode" is present, an
        // unlisted one gets an empty string.
        EXPECT_EQ(reader.LocationForUpdate(L"p", L"F", L"n"), L"F/n");
        EXPECT_TRUE(reader.LocationForXfer(gcCustomPOI, gcOPF, L"F", L"n", gcTo).empty());
        EXPECT_TRUE(reader.AllLocationsForReceiving().empty());
        EXPECT_TRUE(reader.ProductInventory().mRegions.empty());
        EXPECT_FALSE(reader.ExternalLocationForXfer(gcCustomPOI, {}, gcTo).IsKnown());
    }
}

TEST(OrveltDeviceFile, ExtensionsOnlyWhenTheirSchemasLoaded)
{
    const std::string storage = Storage(
        DataType("SupplementalMaps",
                 "<File><Specification><Identifier>IMG</Identifier></Specification><Location>"
                 "<FileExtension>img</FileExtension>" +
                     gcDtlExtension +
                     "</Location><TransferDirection>InputToUnit</TransferDirection></File>"));
    // The unknown child breaks the extension's schema: only the second reading passes.
    const auto second = Open(storage);
    // The description still opens although its extension is invalid, but the path inside the
    // extension is not offered.
    EXPECT_FALSE(second->reader->ExternalLocationForXfer(gcSupplementalMaps, {}, gcTo).IsKnown());

    std::string valid = storage;
    // 10 is the length of "<d:Bogus/>"; with it gone the extension fits its schema.
    valid.erase(valid.find("<d:Bogus/>"), 10);
    const std::string root =
        "<Extensions><x:DeviceExtension xmlns:x=\"" + test::Ns(test::gcDx2) + "\"/></Extensions>";
    for (const std::string& version : {test::gcV2, test::gcV1})
    {
        const auto opened = Open(valid + root, version);
        const OrveltDeviceFileIntf_t& reader = *opened->reader;
        const auto external =
            reader.ExternalLocationForXfer(gcSupplementalMaps, std::wstring(L"img"), gcTo);
        // Both versions accept the description, but just the version 2 reader takes the external
        // path from it. "img" finds the identifier "IMG" regardless of case.
        EXPECT_EQ(external.IsKnown(), version == test::gcV2);
        if (external.IsKnown())
        {
            EXPECT_EQ(external.Value(), L"Maps/My Maps");
        }
        EXPECT_FALSE(reader.ExternalLocationForXfer(gcSupplementalMaps, std::wstring(L"KML"), gcTo)
                         .IsKnown());
        EXPECT_TRUE(reader.DeviceExtension().IsKnown());
        EXPECT_FALSE(reader.CustomMapsExtension().IsKnown());
    }
}

TEST(OrveltDeviceFile, TheFactoryRefusesWhatItCannotRead)
{
    // Not well formed: the parser's message of the second reading.
    const std::wstring broken = FactoryError("<Device><Model>");
    // The parser's wording is not fixed here, so the test rules out acceptance, the "Unsupported
    // Schema" answer and an empty reason.
    EXPECT_NE(broken, L"no exception");
    EXPECT_NE(broken, L"Unsupported Schema");
    EXPECT_FALSE(broken.empty());
    // Well formed and in a known namespace, but the root element is not a device, so the refusal
    // comes from the factory's own message.
    EXPECT_EQ(FactoryError("<x:DeviceExtension xmlns:x=\"" + test::Ns(test::gcDx2) + "\"/>"),
              L"Unsupported Schema");
    tst::ScratchFolder_t folder;
    EXPECT_THROW(OrveltDeviceFileFactory_t().GetDeviceFile(folder.W("missing.xml")),
                 InvalidOrveltDeviceFile_t);
    // A link, even to a good description, and a named pipe are no description files.
    const std::unique_ptr<Opened_t> good = Open("");
    // The target is a description that the factory has just accepted, so the refusal can come only
    // from the link.
    std::filesystem::create_symlink(glo::Utf8(good->path), folder.Path("linked.xml"));
    // Opening a pipe for reading normally waits for a writer, and none ever comes: a factory that
    // opened it without looking first would hang the test.
    ASSERT_EQ(::mkfifo(folder.Path("pipe.xml").c_str(), 0600), 0);
    for (const char* name : {"linked.xml", "pipe.xml"})
        EXPECT_THROW(OrveltDeviceFileFactory_t().GetDeviceFile(folder.W(name)),
                     InvalidOrveltDeviceFile_t)
            << name;
}

TEST(OrveltDeviceFile, ReadingConstructorsCheckTheVersion)
{
    tst::ScratchFolder_t folder;
    const std::wstring v2 = folder.Write("v2.xml", Description(test::gcCustomPoi));
    const std::wstring v1 = folder.Write("v1.xml", Description(test::gcCustomPoi, test::gcV1));
    EXPECT_EQ(OrveltDeviceFilev2_t(v2, {}).DisplayName().Value(), L"My Trail");
    EXPECT_EQ(OrveltDeviceFilev1_t(v1).DisplayName().Value(), L"My Trail");
    EXPECT_THROW(OrveltDeviceFilev2_t(v1, xml::Namespaces_t()), glo::CommunicationsError_t);
    // The braces matter: with parentheses this statement would declare a new variable named v2
    // instead of building a reader from the path.
    EXPECT_THROW(OrveltDeviceFilev1_t{v2}, glo::CommunicationsError_t);
    EXPECT_THROW(OrveltDeviceFilev1_t(folder.W("missing.xml")), glo::CommunicationsError_t);
    // A volume's folder is named after its label, which may hold a line break: the reason
    // that names the file keeps to its line.
    try
    {
        OrveltDeviceFilev1_t(folder.W("TRAIL\nAll kept/missing.xml"));
        ADD_FAILURE() << "no exception";
    }
    catch (const glo::CommunicationsError_t& error)
    {
        EXPECT_NE(error.Reason().find(L"TRAIL\\u000AAll kept/missing.xml"), std::wstring::npos)
            << glo::Utf8(error.Reason());
    }
}

TEST(OrveltDeviceFile, RenameWritesTheFileAndKeepsTheReader)
{
    const auto opened = Open(test::gcCustomPoi, test::gcV1);
    opened->reader->Rename(L"New Name");
    // Rename changes the file and leaves the loaded tree alone; the new name appears only to a
    // reader opened afterwards.
    EXPECT_EQ(opened->reader->DisplayName().Value(), L"My Trail");
    EXPECT_EQ(OrveltDeviceFileFactory_t().GetDeviceFile(opened->path)->DisplayName().Value(),
              L"New Name");

    // A failed write leaves the file whole.
    const std::string before = opened->folder.Read("Orvelt/OrveltDevice.xml");
    // Moves the description aside and puts a link in its place. Rename must throw at the link and
    // must not write through it, so the moved file has to keep its text.
    std::filesystem::rename(opened->folder.Path("Orvelt/OrveltDevice.xml"),
                            opened->folder.Path("real.xml"));
    std::filesystem::create_symlink(opened->folder.Path("real.xml"),
                                    opened->folder.Path("Orvelt/OrveltDevice.xml"));
    EXPECT_THROW(opened->reader->Rename(L"Other"), win::FileError_t);
    EXPECT_EQ(opened->folder.Read("real.xml"), before);
}
} // namespace odx
