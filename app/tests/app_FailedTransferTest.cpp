// The load and remove roads with the real builder and sender where the disk refuses: the last
// page opens with what failed, then says why; a removal names what it took and what it left.

#include "app_PoiBuilder.h"
#include "app_PoiSender.h"
#include "app_WizardFixture.h"

#include "BIN/bin_stringstream.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_Drives.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_SmallVolume.h"
#include "POI/poi_OpfFormat.h"
#include "TST/tst_Refusals.h"
#include "WIN/win_FsPath.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace app::test
{
namespace
{
// The bytes of the file, or empty.
std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of a POI file of ours.
std::string OurOpfBytes()
{
    bin::stringstream out;
    thr::Progress_t progress;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    poi::WriteOpfFile(out, std::vector<poi::Category_t>(1), progress, cancel);
    return std::string(out.Buffer().begin(), out.Buffer().end());
}
} // namespace

class FailedTransfer : public Wizard
{
protected:
    FailedTransfer()
    {
        mMakeBuilder = PoiBuilderMaker();
        mMakeSender = PoiSenderMaker();
    }

    // The saved file's path, and the folder as the last page names it.
    std::wstring Saved(const std::wstring& name) const { return mSave.W() + name + L".opf"; }
    std::wstring Folder() const { return win::WidePath(mSave.Path()); }
};

// Every refusal of the disk on a save to the computer: nothing is saved, what was there stays,
// and the last page (titled "Finished" whatever the end) opens by saying so.
TEST_F(FailedTransfer, AFailedSaveSaysFirstThatNothingWasSavedAndWhy)
{
    const std::wstring notSaved = L"The POI file could not be saved.\n\n";
    struct Case_t
    {
        const char* what;
        // Sets the refusal up; false (with the reason in skip) where it cannot be had here.
        std::function<bool(std::string& skip)> refuse;
        std::wstring told;
    };
    std::optional<tst::Immutable_t> pinned;
    std::optional<odx::test::SmallVolume_t> small;
    odx::FreeSpaceQuery_t oldQuery;
    const std::vector<Case_t> cases = {
        {"a folder that may not be written",
         [&](std::string& skip)
         {
             pinned.emplace(mSave.Path());
             skip = "this file system or process cannot set the immutable flag";
             return pinned->Held();
         },
         notSaved + L"The folder " + Folder() +
             L" is marked immutable: nothing in it may be added, removed or renamed."},
        {"a link at the target",
         [&](std::string&)
         {
             mSave.Write("elsewhere.opf", "kept");
             std::filesystem::create_symlink(mSave.Path("elsewhere.opf"),
                                             mSave.Path("Cameras.opf"));
             mDialogs.mAnswers = {L"Overwrite"};
             return true;
         },
         notSaved + Saved(L"Cameras") + L" is a link, which is neither followed nor replaced."},
        {"no room",
         [&](std::string& skip)
         {
             small.emplace(mSave.Path(), 16384);
             skip = "no small volume can be mounted here";
             if (!small->Mounted())
                 return false;
             // Filled up to the last byte the volume takes.
             std::ofstream filler(mSave.Path("filler"), std::ios::binary);
             const std::string block(4096, 'f');
             while (filler.write(block.data(), block.size()))
                 filler.flush();
             return true;
         },
         notSaved + L"There is not enough free space in the folder " + Folder() +
             L" to save the file."},
        {"a failure from outside the program's family",
         [&](std::string&)
         {
             oldQuery = odx::SetFreeSpaceQuery([](const std::wstring&) -> std::uint64_t
                                               { throw std::runtime_error("statfs went away"); });
             return true;
         },
         notSaved + L"statfs went away"},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        mController.reset();
        std::string skip;
        if (!c.refuse(skip))
        {
            std::printf("skipped \"%s\": %s\n", c.what, skip.c_str());
            continue;
        }
        ASSERT_TRUE(SaveToFolder(mSourceFile));
        EXPECT_EQ(TextOf("mFinishMsg"), c.told);
        std::error_code error;
        EXPECT_FALSE(std::filesystem::is_regular_file(
            std::filesystem::symlink_status(win::FsPath(Saved(L"Cameras")), error)));
        pinned.reset();
        small.reset();
        odx::SetFreeSpaceQuery(oldQuery);
        std::filesystem::remove(mSave.Path("Cameras.opf"));
    }
    EXPECT_EQ(mSave.Read("elsewhere.opf"), "kept");
    EXPECT_TRUE(mReported.empty());
    mController.reset();
}

// A removal that takes one file and leaves others says both: what it could not remove, or
// found but could not name, each with why, and what it removed.
TEST_F(FailedTransfer, APartialRemovalNamesWhatItRemovedBesideWhatItLeft)
{
    tst::ScratchFolder_t volume;
    volume.Write("Orvelt/OrveltDevice.xml", odx::test::Description(odx::test::gcCustomPoi));
    auto source = std::make_shared<odx::test::FakeVolumeSource_t>();
    source->volumes.push_back({volume.W(), L"TRAIL", true, ""});
    const auto old = iom::SetVolumeSource(source);
    const odx::MountPointCheck_t oldMount = odx::SetMountPointCheck(
        [&volume](const std::wstring& folder)
        { return std::filesystem::equivalent(win::FsPath(folder), volume.Path()); });
    odx::Drives().Clear();
    mRealFinders = true;
    const std::string ours = OurOpfBytes();
    const std::wstring poi = win::WidePath(volume.Path("Orvelt/POI"));

    struct Case_t
    {
        const char* what;
        std::string stays;
        std::wstring told;
    };
    const std::vector<Case_t> cases = {
        {"one that may not be removed", "Pinned.opf",
         poi + L"/Pinned.opf could not be removed. " + poi +
             L"/Pinned.opf is marked immutable: it may not be changed, replaced or removed."},
        {"one whose name is not UTF-8 text", "Caf\xE9.opf",
         poi + L"/Caf\\xE9.opf was left on the device: its name is not UTF-8 text; remove it "
               L"by hand or rename it."},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        volume.Write("Orvelt/POI/Plain.opf", ours);
        // Named by its bytes, which need not be UTF-8.
        const std::filesystem::path stays = volume.Path("Orvelt/POI") / c.stays;
        std::ofstream(stays, std::ios::binary) << ours;
        std::optional<tst::Immutable_t> pinned;
        if (c.stays == "Pinned.opf")
        {
            pinned.emplace(stays);
            if (!pinned->Held())
            {
                std::printf("skipped \"%s\": the immutable flag cannot be set here\n", c.what);
                continue;
            }
        }
        mController.reset();
        mMakeBuilder = PoiBuilderMaker();
        mMakeSender = PoiSenderMaker();
        Click("mLoadRadioRemove");
        Click("mForward");
        ASSERT_EQ(Page(), L"Remove");
        mDialogs.mAnswers = {L"Remove"};
        Click("mForward");
        ASSERT_TRUE(QTest::qWaitFor([this] { return Page() == L"Finish"; }, 30000));
        EXPECT_EQ(TextOf("mFinishMsg"), L"The following errors occurred:\n" + c.told +
                                            L"\n\n1 custom POI file was removed from My Trail:\n" +
                                            poi + L"/Plain.opf");
        EXPECT_FALSE(std::filesystem::exists(volume.Path("Orvelt/POI/Plain.opf")));
        EXPECT_EQ(Bytes(stays), ours);
        pinned.reset();
        std::filesystem::remove(stays);
    }
    EXPECT_TRUE(mReported.empty());

    mController.reset();
    odx::Drives().Clear();
    iom::SetVolumeSource(old);
    odx::SetMountPointCheck(oldMount);
}
} // namespace app::test
