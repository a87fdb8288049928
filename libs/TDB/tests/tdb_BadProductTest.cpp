/*
 * Drives tdb::HandleBadProduct with a recording handler in place of a real user, and checks the
 * alert's texts, the exit status and what gets shown afterwards. The fixture points XDG_DATA_HOME
 * into a scratch folder, so the maps folder that the code looks up lies there too. Its Handle
 * method installs the handler, makes the call and turns the exit request back into a plain status.
 * The tests then compare that status and the calls the handler has kept.
 */
#include "TDB/linux/tdb_BadProduct.h"

#include "TDB/tdb_Exception.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Thrown where a real handler would end the process, so that the exit status travels back to
// Handle and the test can go on.
struct BadProductExit_t
{
    int status;
};

// Records what the alert asks for; the user answers with `reveal`.
class RecordingBadProductHandler_t : public tdb::BadProductHandlerIntf_t
{
public:
    explicit RecordingBadProductHandler_t(bool reveal) : mReveal(reveal) {}

    bool Alert(const tdb::BadProductAlert_t& alert) override
    {
        mAlerts.push_back(alert);
        return mReveal;
    }
    void Reveal(const std::wstring& item) override { mRevealed.push_back(item); }
    void OpenFolder(const std::wstring& folder) override { mOpened.push_back(folder); }
    void Exit(int status) override { throw BadProductExit_t{status}; }

    bool mReveal;
    std::vector<tdb::BadProductAlert_t> mAlerts;
    std::vector<std::wstring> mRevealed;
    std::vector<std::wstring> mOpened;
};

class BadProduct : public ::testing::Test
{
protected:
    BadProduct()
    {
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned. An unset variable leaves mSaved empty, and the destructor then unsets
        // it again.
        if (const char* saved = std::getenv("XDG_DATA_HOME"))
            mSaved = saved;
        setenv("XDG_DATA_HOME", mScratch.Path("data").c_str(), 1);
        mMaps = mScratch.W("data/Orvelt/Maps");
    }
    ~BadProduct() override
    {
        // The handler was a local of the test body and is already gone here, so the installed
        // pointer must not outlive this point.
        tdb::InstallBadProductHandler(nullptr);
        if (mSaved)
            setenv("XDG_DATA_HOME", mSaved->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    // The status HandleBadProduct ended with.
    int Handle(RecordingBadProductHandler_t& handler, const std::wstring& folder)
    {
        tdb::InstallBadProductHandler(&handler);
        try
        {
            tdb::HandleBadProduct(
                tdb::BadProductInstallation_t(__FILE__, __LINE__, L"Topo Land", L"", folder));
        }
        catch (const BadProductExit_t& exit)
        {
            return exit.status;
        }
        // Reached only when Exit was not called; -1 can't be mistaken for the expected status 1.
        return -1;
    }

    tst::ScratchFolder_t mScratch;
    std::optional<std::string> mSaved;
    std::wstring mMaps;
};

TEST_F(BadProduct, TheAlertNamesTheProductAndTheProgramEndsWithStatus1)
{
    RecordingBadProductHandler_t handler(false);
    EXPECT_EQ(Handle(handler, mMaps + L"/Topo.omap/P1/"), 1);
    ASSERT_EQ(handler.mAlerts.size(), 1u);
    EXPECT_EQ(handler.mAlerts[0].mMessage, L"Bad map installation");
    EXPECT_EQ(handler.mAlerts[0].mInformativeText, L"Topo Land");
    EXPECT_EQ(handler.mAlerts[0].mRevealButton, L"Show in File Manager");
    EXPECT_TRUE(handler.mRevealed.empty());
    EXPECT_TRUE(handler.mOpened.empty());
}

// Below the maps folder the bundle is shown; elsewhere the nearest parent folder whose own
// parent exists; without a path the maps folder opens.
TEST_F(BadProduct, TheRevealShowsTheBundleOrTheNearestFolder)
{
    // Gives the third row a bundle that exists outside the maps folder. For the fourth row nothing
    // is written: "gone" is the first folder going upwards whose parent, the scratch folder,
    // exists.
    mScratch.Write("elsewhere/Sea.omap/P1/p.tdb", "x");
    const struct
    {
        std::wstring folder;
        std::wstring revealed;
        std::wstring opened;
    } cases[] = {
        {mMaps + L"/Topo.omap/P1/", mMaps + L"/Topo.omap", L""},
        {mMaps + L"/Topo.omap", mMaps + L"/Topo.omap", L""},
        {mScratch.W("elsewhere/Sea.omap/P1/"), mScratch.W("elsewhere/Sea.omap"), L""},
        {mScratch.W("gone/deeper/still/P1"), mScratch.W("gone"), L""},
        {L"", L"", mMaps},
    };
    for (const auto& c : cases)
    {
        RecordingBadProductHandler_t handler(true);
        EXPECT_EQ(Handle(handler, c.folder), 1);
        // An empty text in a row stands for no call at all, so it becomes an empty list and not a
        // list holding one empty text.
        EXPECT_EQ(handler.mRevealed,
                  c.revealed.empty() ? std::vector<std::wstring>() : std::vector{c.revealed});
        EXPECT_EQ(handler.mOpened,
                  c.opened.empty() ? std::vector<std::wstring>() : std::vector{c.opened});
    }
}
} // namespace
