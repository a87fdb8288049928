/*
 * Exports ground overlays to KMZ archives, unpacks them again and compares the files and the hrefs
 * in doc.kml with what went in. The last test needs no archive: it checks the paths made from file
 * names and overlay ids.
 */
#include "KML/kml_Exception.h"
#include "KML/kml_Utilities.h"
#include "KML/tests/kml_TestSupport.h"
#include "ZIP/zip_UnzipFile.h"

#include "ODB/overlays/odb_KmlGroundOverlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kml
{
namespace
{
using Opt = glo::Optional_t<double>;

// The default icon has no href of its own, so the one written comes from the image path.
odb::KmlGroundOverlay_t WithImage(const std::wstring& image)
{
    odb::KmlGroundOverlay_t record(
        {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
        odb::DegreesBox_t(Opt(2.0), Opt(1.0), Opt(2.0), Opt(1.0), Opt()));
    record.ImagePath(image, false, false);
    record.Icon(odb::KmlGroundOverlay_t::Icon_t());
    return record;
}

TEST(WriteKmzFile, WritesAnEmptyDocKmlForAnEmptyMap)
{
    const win::test::ScratchFolder_t folder;
    WriteKmzFile(L"Overlay1", {}, folder.W("empty.kmz"));
    zip::UnzipFile_t(folder.W("empty.kmz")).Unzip(folder.W(""));
    ASSERT_TRUE(std::filesystem::exists(folder.Path("doc.kml")));
    EXPECT_EQ(folder.Read("doc.kml"), "");
}

// An image below the base folder keeps its folder in the archive, as its href says; any
// other image goes to the archive's root.
TEST(WriteKmzFile, PlacesImagesAsTheirHrefsSay)
{
    const win::test::ScratchFolder_t folder;
    const std::wstring inside = folder.Write("Overlay1/files/a.png", test::Png());
    const std::wstring outside = folder.Write("other/b.png", test::Png());
    // The third record names an image that does not exist; the export must leave it out and still
    // write the rest.
    WriteKmzFile(L"Overlay1",
                 {{odb::KmlGroundOverlayId_t("a"), WithImage(inside)},
                  {odb::KmlGroundOverlayId_t("b"), WithImage(outside)},
                  {odb::KmlGroundOverlayId_t("c"), WithImage(folder.W("missing.png"))}},
                 folder.W("map.kmz"));
    std::filesystem::create_directory(folder.Path("out"));
    zip::UnzipFile_t(folder.W("map.kmz")).Unzip(folder.W("out/"));
    EXPECT_EQ(folder.Read("out/files/a.png"), test::Png());
    EXPECT_EQ(folder.Read("out/b.png"), test::Png());
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out/missing.png")));
    const std::string kml = folder.Read("out/doc.kml");
    EXPECT_NE(kml.find("<href>files/a.png</href>"), std::string::npos);
    // The image outside the base folder is packed at the root, yet its href keeps the full
    // original path.
    EXPECT_NE(kml.find(">" + folder.Path("other/b.png").string() + "<"), std::string::npos);
}

// Folders are plain prefixes for UnzipDestinationPath, so /u without its slash gives /umap/. In an
// id's name slashes turn into underscores, which keeps ../a/b a single file name.
TEST(Paths, AreMadeFromTheFileAndIdNames)
{
    EXPECT_EQ(UnzipDestinationPath(L"/d/map.KMZ", L"/u/"), L"/u/map/");
    EXPECT_EQ(UnzipDestinationPath(L"/d/map.kmz", L"/u"), L"/umap/");
    EXPECT_EQ(KmzFileImportPath(L"/d/map.kmz", L"/cache/"), L"/cache/map/map.kmz");
    const odb::KmlOverlayDataId_t alps(odb::Name_t(L"Alps"));
    EXPECT_EQ(KmzFileName(alps), L"Alps.kmz");
    EXPECT_EQ(KmzFileWritePath(alps, L"/p"), L"/p/Alps/Alps.kmz");
    EXPECT_EQ(KmzFileWritePath(odb::KmlOverlayDataId_t(odb::Name_t(L"../a/b")), L"/p"),
              L"/p/.._a_b/.._a_b.kmz");
    // The base names here are empty, two dots and empty. Used as a folder name, they would lead to
    // the unzip root or its parent.
    for (const wchar_t* name : {L"/d/.kmz", L"/d/...kmz", L"/d/"})
        EXPECT_THROW(UnzipDestinationPath(name, L"/u/"), InvalidKmlFile_t) << name;
}
} // namespace
} // namespace kml
