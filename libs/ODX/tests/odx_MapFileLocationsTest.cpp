// Where map images lie on a described volume.

#include "odx_DescriptionFixtures.h"

#include "ODX/odx_Identifiers.h"
#include "ODX/odx_MapFileLocations.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace odx;

// A description entry for the data type in the format: path, optional base name.
struct Entry_t
{
    std::string dataType;
    std::string format;
    std::string path;
    // When empty, the element is left out of the description altogether, which is how a test asks
    // for the default file name.
    std::string baseName;
};

// A volume at a fresh folder of the scratch folder whose description holds the entries.
class MapVolume_t
{
public:
    MapVolume_t(const tst::ScratchFolder_t& scratch, const std::string& folder,
                const std::vector<Entry_t>& entries)
    {
        // Builds one DataType element per entry, so a data type listed twice becomes two elements
        // of the same name.
        std::string children = "<MassStorageMode>";
        for (const Entry_t& entry : entries)
            children +=
                "<DataType><Name>" + entry.dataType + "</Name><File><Specification><Identifier>" +
                entry.format + "</Identifier></Specification><Location><Path>" + entry.path +
                "</Path>" +
                (entry.baseName.empty() ? "" : "<BaseName>" + entry.baseName + "</BaseName>") +
                "<FileExtension>img</FileExtension></Location>"
                "<TransferDirection>InputToUnit</TransferDirection></File></DataType>";
        children += "</MassStorageMode>\n";
        // The trailing slash lets the expected paths be formed by appending to the root.
        root = scratch.W(folder + "/");
        const std::wstring file =
            scratch.Write(folder + "/Orvelt/OrveltDevice.xml", test::Description(children));
        // The device is built from the description file just written, so the file must exist
        // first.
        device.reset(new OrveltMassStorage_t(root, file, OrveltDeviceFileFactory_t()));
    }

    std::wstring root;
    glo::AutoPtr<OrveltMassStorage_t> device;
};

TEST(MapFileLocations, TheSecondFormatIsAskedOnlyWhenTheFirstGivesNothing)
{
    tst::ScratchFolder_t scratch;
    const std::string maps = "PreProgrammedMaps";
    // Both formats are described, but IMG-Format2 gives a place and so the IMG entry with base
    // name x is never used. Without a base name the file is omapprom.img.
    const MapVolume_t both(scratch, "both",
                           {{maps, "IMG-Format2", "Orvelt", ""}, {maps, "IMG", "Old", "x"}});
    EXPECT_EQ(PreinstalledMapsLocation(*both.device), both.root + L"Orvelt/omapprom.img");
    // Only the IMG entry exists here, so the second question is the one that answers.
    const MapVolume_t old(scratch, "old", {{maps, "IMG", "Old", ""}});
    EXPECT_EQ(PreinstalledMapsLocation(*old.device), old.root + L"Old/omapprom.img");
    // An entry for supplemental maps does not stand in for the preinstalled ones, which gives an
    // empty path; asked for by its own data type, it gives supp.img from its base name.
    const MapVolume_t none(scratch, "none", {{"SupplementalMaps", "IMG", "Maps", "supp"}});
    EXPECT_EQ(PreinstalledMapsLocation(*none.device), L"");
    EXPECT_EQ(MapsLocationForDataType(gcSupplementalMaps, *none.device),
              none.root + L"Maps/supp.img");
}
} // namespace
