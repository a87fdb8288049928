// Where map images lie on a described volume.

#include "odx_DescribedVolume.h"
#include "odx_StubDeviceFile.h"

#include "ODX/odx_Identifiers.h"
#include "ODX/odx_MapFileLocations.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace
{
using namespace odx;
constexpr XferDirection_t gcSend = XferDirection_t::eToDevice;

std::wstring Preinstalled(const tst::ScratchFolder_t& scratch,
                          const std::map<std::wstring, std::wstring>& byFormat)
{
    auto description = std::make_unique<test::StubDeviceFile_t>();
    for (const auto& [format, location] : byFormat)
        description->locations[{gcPreinstalledMaps, format, gcSend}] = {location};
    test::DescribedVolume_t device(scratch.W(), std::move(description));
    return PreinstalledMapsLocation(device);
}

TEST(MapFileLocations, TheSecondFormatIsAskedOnlyWhenTheFirstGivesNothing)
{
    tst::ScratchFolder_t scratch;
    EXPECT_EQ(Preinstalled(scratch, {{gcIMGFormat2, L"Orvelt/*.img"}, {gcIMG, L"Old/x.img"}}),
              scratch.W() + L"Orvelt/omapprom.img");
    EXPECT_EQ(Preinstalled(scratch, {{gcIMG, L"Old/*.img"}}), scratch.W() + L"Old/omapprom.img");
    EXPECT_EQ(Preinstalled(scratch, {}), L"");

    auto description = std::make_unique<test::StubDeviceFile_t>();
    description->locations[{gcSupplementalMaps, gcIMG, gcSend}] = {L"Maps/supp.img"};
    test::DescribedVolume_t device(scratch.W(), std::move(description));
    EXPECT_EQ(MapsLocationForDataType(gcSupplementalMaps, device), scratch.W() + L"Maps/supp.img");
}
} // namespace
