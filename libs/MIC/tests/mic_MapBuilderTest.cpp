#include "MIC/linux/mic_MapBuilder.h"

#include "mic_TestCatalogue.h"

#include "BIN/bin_stringstream.h"
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Geometry.h"
#include "DSK/dsk_MemoryMedia.h"
#include "DSK/dsk_Partition.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/maps/odb_Volume.h"
#include "ODX/odx_VtlFile.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_LeBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::uint32_t gcTopo = 0x00210001;
constexpr std::uint32_t gcLatin2 = 0x00220001;
constexpr std::uint32_t gcNoTiles = 0x00230001;
constexpr std::uint32_t gcNoIndex = 0x00240001;
const std::wstring gcLatin2Name = L"\u0141\u00F3d\u017A";

// The catalogue every test here shares, installed once.
const tst::ScratchFolder_t& BuilderCatalogue()
{
    static const auto folder = []
    {
        auto made = std::make_unique<tst::ScratchFolder_t>();
        mict::CatalogueProduct_t topo;
        topo.family = 0x21;
        topo.value = 0x0102;
        topo.typBytes = "typ-bytes";
        topo.maps = {{7,
                      {101},
                      {{"00000999.DEM", "dem!"}, {"desktop.ini", "x"}, {"DESKTOP.INI", "y"}},
                      true},
                     {123456789, {102, 103, 104}, {}},
                     {99, {}, {}, false, true}};
        mict::InstallCatalogueProduct(*made, topo);
        mict::CatalogueProduct_t latin2;
        latin2.family = 0x22;
        latin2.name = gcLatin2Name;
        latin2.codePage = 1250;
        latin2.noRouting = true;
        latin2.maps = {{8, {201}, {}, true}};
        latin2.extraIndex = {{202, 9}};
        mict::InstallCatalogueProduct(*made, latin2);
        mict::CatalogueProduct_t noTiles;
        noTiles.family = 0x23;
        noTiles.name = L"Empty";
        noTiles.maps = {{10, {}, {{"README.TXT", "text"}}}};
        mict::InstallCatalogueProduct(*made, noTiles);
        mict::CatalogueProduct_t quirk;
        quirk.family = 0x02;
        quirk.name = L"Quirk";
        quirk.maps = {{12, {401}, {{"X1.DAT", "a"}, {"X2.DAT", "b"}}}};
        mict::InstallCatalogueProduct(*made, quirk);
        mict::CatalogueProduct_t noIndex;
        noIndex.family = 0x24;
        noIndex.name = L"Loose";
        noIndex.noIndex = true;
        noIndex.maps = {{11, {301}, {}}};
        mict::InstallCatalogueProduct(*made, noIndex);
        // Its draw-type file becomes a named pipe.
        mict::CatalogueProduct_t piped;
        piped.family = 0x25;
        piped.name = L"Piped";
        piped.typBytes = "typ";
        piped.maps = {{13, {501}, {}}};
        mict::InstallCatalogueProduct(*made, piped);
        const std::string typ = glo::Utf8(tdb::ProductDir().FindFamily(0x25).mTypPath.Value());
        if (::unlink(typ.c_str()) != 0 || ::mkfifo(typ.c_str(), 0600) != 0)
            throw std::runtime_error("no named pipe at " + typ);
        // Its draw-type file becomes a link to a regular file.
        mict::CatalogueProduct_t linked;
        linked.family = 0x26;
        linked.name = L"Linked";
        linked.typBytes = "typ";
        linked.maps = {{14, {601}, {}}};
        mict::InstallCatalogueProduct(*made, linked);
        const std::string linkedTyp =
            glo::Utf8(tdb::ProductDir().FindFamily(0x26).mTypPath.Value());
        if (::rename(linkedTyp.c_str(), (linkedTyp + ".real").c_str()) != 0 ||
            ::symlink((linkedTyp + ".real").c_str(), linkedTyp.c_str()) != 0)
            throw std::runtime_error("no link at " + linkedTyp);
        return made;
    }();
    return *folder;
}

odb::Map_t BuilderMap(std::uint32_t productId, std::uint32_t mapId, const std::wstring& product)
{
    return odb::Map_t(mapId, L"Map " + std::to_wstring(mapId), productId, product, L"Region");
}

odb::Database_t BuilderMapSet(const std::vector<odb::Map_t>& maps)
{
    BuilderCatalogue();
    odb::Database_t set(odb::Name_t(L"Set"), 32);
    odb::Volume_t volume(L"MAPSET");
    set.vol_update(volume);
    for (const odb::Map_t& map : maps)
        set.map_insert(map);
    return set;
}

class BuilderBox_t : public tui::MessageBoxIntf_t
{
public:
    int Ask(const std::wstring& text, std::uint32_t style) override
    {
        texts.push_back(text);
        styles.push_back(style);
        return 0;
    }
    std::vector<std::wstring> texts;
    std::vector<std::uint32_t> styles;
};

struct BuilderFlags_t
{
    bool includeDem = false;
    bool useEntireDisk = false;
    bool leaveOutRouting = false;
};

// The image's root files (name to bytes), read back from the medium through a new disk.
using ImageFiles_t = std::map<std::wstring, std::string>;

struct BuiltImage_t
{
    ImageFiles_t files;
    BuilderBox_t box;
};

void BuildImage(const odb::Database_t& set, BuiltImage_t& built, BuilderFlags_t flags = {},
                const std::vector<std::wstring>& typeFiles = {}, bool cancel = false)
{
    auto* memory = new dsk::MemoryMedia_t();
    glo::SmartPtr_t<dsk::Media_t> medium(memory);
    {
        glo::SmartPtr_t<dsk::Disk_t> disk(
            new dsk::Disk_t(medium, 8, dsk::LargestGeometryFittingIn(8u << 20), false));
        thr::CancelRequestedFunctor_t cancelled(nullptr);
        if (cancel)
            cancelled.Set();
        thr::Progress_t progress;
        mic::MapBuilder_t(*disk, cancelled, built.box, set, {}, {}, typeFiles, progress,
                          flags.includeDem, flags.useEntireDisk, flags.leaveOutRouting);
        EXPECT_EQ(progress.Completed(), progress.Total());
        disk->Close();
    }
    glo::SmartPtr_t<dsk::Media_t> again(new dsk::MemoryMedia_t(memory->Bytes()));
    glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(again, 8));
    const dsk::Directory_t root = disk->GetPartition(0).RootDirectory();
    for (dsk::Directory_t::const_iterator at = root.begin(); at != root.end(); ++at)
    {
        const std::wstring name = (*at).Name();
        // The root's own entry has no plain name.
        if (name.empty() || name.front() == L' ')
            continue;
        dsk::File_t file(name, root, dsk::File_t::eRead, disk);
        std::string bytes(file.Size(), '\0');
        file.Read(bytes.data(), bytes.size());
        built.files[name] = bytes;
    }
}

struct VtlRecord_t
{
    char type = 0;
    std::string body;
};

// The records of a map-set file, cut by their lengths.
std::vector<VtlRecord_t> VtlRecords(const std::string& bytes)
{
    std::vector<VtlRecord_t> records;
    for (std::size_t at = 0; at + 3 <= bytes.size();)
    {
        const std::size_t length = static_cast<unsigned char>(bytes[at + 1]) |
                                   static_cast<unsigned char>(bytes[at + 2]) << 8;
        records.push_back({bytes[at], bytes.substr(at + 3, length)});
        at += 3 + length;
    }
    return records;
}

std::uint32_t VtlU32(const std::string& body, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(body.at(at + i));
    return value;
}

// The tile ids of an 'L' body: after the two ids and three texts, up to the ending 0.
std::vector<std::uint32_t> VtlTiles(const std::string& body)
{
    std::size_t at = 8;
    for (int text = 0; text < 3; ++text)
        at = body.find('\0', at) + 1;
    std::vector<std::uint32_t> ids;
    for (; VtlU32(body, at) != 0; at += 4)
        ids.push_back(VtlU32(body, at));
    EXPECT_EQ(at + 4, body.size());
    return ids;
}

std::string VtlText(std::uint32_t productId, const std::string& text)
{
    return tst::LeBytes_t().U32(productId).Str() + text + '\0';
}

TEST(MapBuilder, FillsTheImageWithTheMapsFilesAndTheMapSetFile)
{
    const odb::Database_t set =
        BuilderMapSet({BuilderMap(gcTopo, 7, L"Topo"), BuilderMap(gcTopo, 123456789, L"Topo"),
                       BuilderMap(gcLatin2, 8, gcLatin2Name), BuilderMap(gcNoTiles, 10, L"Empty")});
    BuiltImage_t image;
    BuildImage(set, image);
    const ImageFiles_t& files = image.files;
    EXPECT_TRUE(image.box.texts.empty());

    for (const wchar_t* present :
         {L"00000101.TRE", L"00000101.NOD", L"DESKTOP.INI", L"00000102.TRE", L"00000104.TRE",
          L"00000201.TRE", L"README.TXT", L"VANTRELL.VTL"})
        EXPECT_EQ(files.count(present), 1u) << glo::Utf8(present);
    // Elevation left out, the lower-case desktop.ini never copied, routing off for the product.
    for (const wchar_t* absent : {L"00000999.DEM", L"desktop.ini", L"00000201.NOD"})
        EXPECT_EQ(files.count(absent), 0u) << glo::Utf8(absent);
    EXPECT_EQ(files.at(L"DESKTOP.INI"), "y");

    const std::vector<VtlRecord_t> records = VtlRecords(files.at(L"VANTRELL.VTL"));
    std::string types;
    for (const VtlRecord_t& record : records)
        types += record.type;
    ASSERT_EQ(types, "LLLPPVFFF");
    EXPECT_EQ(VtlU32(records[0].body, 4), 7u);
    EXPECT_EQ(VtlTiles(records[0].body), std::vector<std::uint32_t>{101});
    EXPECT_EQ(VtlU32(records[1].body, 4), 123456789u);
    EXPECT_EQ(VtlTiles(records[1].body), (std::vector<std::uint32_t>{102, 103, 104}));
    EXPECT_EQ(VtlTiles(records[2].body), std::vector<std::uint32_t>{201});
    // Product value and complete flag: every tile of the first family's index is in the
    // image; the second family's index names a tile that is not.
    EXPECT_EQ(records[3].body, tst::LeBytes_t().U32(gcTopo).U16(0x0102).U32(1).Str());
    EXPECT_EQ(records[4].body, tst::LeBytes_t().U32(gcLatin2).U16(0).U32(0).Str());
    EXPECT_EQ(records[5].body, std::string("MAPSET\0\0", 8));
    EXPECT_EQ(records[6].body, VtlText(gcTopo, "Topo"));
    EXPECT_EQ(records[7].body, VtlText(gcLatin2, "\xA3\xF3"
                                                 "d\x9F"));
    EXPECT_EQ(records[8].body, VtlText(gcNoTiles, "Empty"));

    odb::Database_t read(odb::Name_t(L"Read"), 32);
    const std::string& vtl = files.at(L"VANTRELL.VTL");
    bin::stringstream in(std::vector<unsigned char>(vtl.begin(), vtl.end()));
    odx::ReadVtlFile(in, read);
    EXPECT_FALSE(in.bad());
    EXPECT_EQ(read.maps().size(), 3u);
    EXPECT_EQ(read.vol().Label(), L"MAPSET");
}

TEST(MapBuilder, LeavesRoutingOutOfImageAndEstimateWhenAsked)
{
    const odb::Database_t set = BuilderMapSet({BuilderMap(gcTopo, 7, L"Topo")});
    BuiltImage_t image;
    BuildImage(set, image, {true, false, true});
    EXPECT_EQ(image.files.count(L"00000101.NOD"), 0u);
    EXPECT_EQ(image.files.at(L"00000999.DEM"), "dem!");

    const tst::ScratchFolder_t temp;
    std::vector<std::uint32_t> kept;
    mic::GetMapSizes(kept, set, temp.W("kept"), false, false);
    std::vector<std::uint32_t> left;
    mic::GetMapSizes(left, set, temp.W("left"), false, true);
    std::vector<std::uint32_t> dem;
    mic::GetMapSizes(dem, set, temp.W("dem"), true, true);
    // The region's files, the NOD file only when kept and the DEM file (4 bytes) only when
    // asked for; then the estimate file and the family's TYP file.
    ASSERT_EQ(kept.size(), left.size() + 1);
    ASSERT_EQ(dem.size(), left.size() + 1);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), 4u), 0);
    EXPECT_EQ(std::count(dem.begin(), dem.end(), 4u), 1);
    EXPECT_EQ(kept.back(), 9u);

    // The product's routing-off flag counts as leaving routing out.
    const odb::Database_t off = BuilderMapSet({BuilderMap(gcLatin2, 8, gcLatin2Name)});
    std::vector<std::uint32_t> offKept;
    mic::GetMapSizes(offKept, off, temp.W("offKept"), false, false);
    std::vector<std::uint32_t> offLeft;
    mic::GetMapSizes(offLeft, off, temp.W("offLeft"), false, true);
    EXPECT_EQ(offKept, offLeft);
    EXPECT_EQ(kept[kept.size() - 2], temp.Read("kept").size());
}

TEST(MapBuilder, ProductWithoutAnOpenIndexIsNotComplete)
{
    BuiltImage_t image;
    BuildImage(BuilderMapSet({BuilderMap(gcNoIndex, 11, L"Loose")}), image);
    const std::vector<VtlRecord_t> records = VtlRecords(image.files.at(L"VANTRELL.VTL"));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[1].body, tst::LeBytes_t().U32(gcNoIndex).U16(0).U32(0).Str());
}

TEST(MapBuilder, BrokenInstallationIsToldAndEndsTheBuild)
{
    const odb::Database_t set = BuilderMapSet({BuilderMap(gcTopo, 99, L"Topo Deluxe")});
    BuiltImage_t image;
    EXPECT_THROW(BuildImage(set, image), glo::ExitThread_t);
    ASSERT_EQ(image.box.texts.size(), 1u);
    EXPECT_NE(image.box.texts[0].find(L"Topo Deluxe"), std::wstring::npos);
    EXPECT_EQ(image.box.styles[0], 48u);
}

TEST(MapBuilder, CancellationBetweenMapsTerminates)
{
    BuiltImage_t image;
    EXPECT_THROW(BuildImage(BuilderMapSet({BuilderMap(gcTopo, 7, L"Topo")}), image, {}, {}, true),
                 glo::Terminate_t);
}

TEST(MapBuilder, CopiesBuildersFilesUnderUpperCaseNames)
{
    const tst::ScratchFolder_t temp;
    const std::wstring typ = temp.Write("00000021.typ", "types");
    BuiltImage_t image;
    BuildImage(BuilderMapSet({BuilderMap(gcTopo, 7, L"Topo")}), image, {}, {typ});
    EXPECT_EQ(image.files.at(L"00000021.TYP"), "types");
}

TEST(MapBuilder, EntireDiskTooSmallIsDiskFull)
{
    BuilderCatalogue();
    auto* memory = new dsk::MemoryMedia_t();
    glo::SmartPtr_t<dsk::Media_t> medium(memory);
    glo::SmartPtr_t<dsk::Disk_t> disk(
        new dsk::Disk_t(medium, 8, dsk::LargestGeometryFittingIn(64u << 10), false));
    const tst::ScratchFolder_t temp;
    const std::wstring big = temp.Write("big.typ", std::string(200000, 'x'));
    thr::CancelRequestedFunctor_t never(nullptr);
    thr::Progress_t progress;
    BuilderBox_t box;
    EXPECT_THROW(mic::MapBuilder_t(*disk, never, box,
                                   BuilderMapSet({BuilderMap(gcTopo, 7, L"Topo")}), {big}, {}, {},
                                   progress, false, true, false),
                 dsk::DiskFull_t);
}
// A medium that goes away once armed.
class VanishingMedia_t : public dsk::MemoryMedia_t
{
public:
    void Write(const void* data, std::uint64_t count) override
    {
        if (gone)
            throw fil::MediaUnavailable_t(__FILE__, __LINE__, L"gone");
        MemoryMedia_t::Write(data, count);
    }
    bool gone = false;
};

// Takes the medium away when the partition is ready.
class VanishingProgress_t : public thr::Progress_t
{
public:
    explicit VanishingProgress_t(VanishingMedia_t& media) : mMedia(media) {}
    void Increment(std::uint32_t n) override
    {
        mMedia.gone = true;
        thr::Progress_t::Increment(n);
    }

private:
    VanishingMedia_t& mMedia;
};

TEST(MapBuilder, MediumGoneEndsTheBuildWithoutAMessage)
{
    auto* vanishing = new VanishingMedia_t();
    glo::SmartPtr_t<dsk::Media_t> medium(vanishing);
    glo::SmartPtr_t<dsk::Disk_t> disk(
        new dsk::Disk_t(medium, 8, dsk::LargestGeometryFittingIn(8u << 20), false));
    thr::CancelRequestedFunctor_t never(nullptr);
    VanishingProgress_t progress(*vanishing);
    BuilderBox_t box;
    EXPECT_THROW(mic::MapBuilder_t(*disk, never, box,
                                   BuilderMapSet({BuilderMap(gcTopo, 7, L"Topo"),
                                                  BuilderMap(gcTopo, 123456789, L"Topo")}),
                                   {}, {}, {}, progress, false, false, false),
                 glo::ExitThread_t);
    EXPECT_TRUE(vanishing->gone);
    EXPECT_TRUE(box.texts.empty());
}
// A named pipe in a product's folder is never opened in a way that waits for a writer, and a
// link is not followed.
TEST(MapBuilder, DrawTypeFileThatIsNoRegularFileIsNotCounted)
{
    for (const odb::Map_t& map :
         {BuilderMap(0x00250001, 13, L"Piped"), BuilderMap(0x00260001, 14, L"Linked")})
    {
        const odb::Database_t set = BuilderMapSet({map});
        const tst::ScratchFolder_t temp;
        std::vector<std::uint32_t> sizes;
        mic::GetMapSizes(sizes, set, temp.W("estimate"), false, false);
        ASSERT_FALSE(sizes.empty()) << map.ProductName();
        EXPECT_EQ(sizes.back(), temp.Read("estimate").size()) << map.ProductName();
    }
}

TEST(MapBuilder, EstimateKeepsTheShortListOfProduct0x20001)
{
    // Five files and no routing file: with routing left out the last size is not counted.
    const odb::Database_t set = BuilderMapSet({BuilderMap(0x00020001, 12, L"Quirk")});
    const tst::ScratchFolder_t temp;
    std::vector<std::uint32_t> kept;
    mic::GetMapSizes(kept, set, temp.W("kept"), false, false);
    std::vector<std::uint32_t> left;
    mic::GetMapSizes(left, set, temp.W("left"), false, true);
    ASSERT_EQ(kept.size(), 6u);
    ASSERT_EQ(left.size(), 5u);
    EXPECT_EQ(std::vector<std::uint32_t>(kept.begin(), kept.begin() + 4),
              std::vector<std::uint32_t>(left.begin(), left.begin() + 4));
}
} // namespace
