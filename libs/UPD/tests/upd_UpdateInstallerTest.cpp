/*
 * Takes upd::UpdateInstaller_t through a self-update: Offer publishes a signed package on a
 * loopback server and queries for it, Download fetches and records it, and Install unpacks and
 * launches it. The launch is replaced by a function that notes the executable and its arguments,
 * so no process is started. The failure tests break one thing between two of these steps and
 * expect a certain outcome and an empty download folder. The served files and the answer are
 * shared with the server's handler under mMutex.
 */
#include "UPD/linux/upd_UpdateInstaller.h"

#include "UPD/tests/upd_PackageFixture.h"
#include "UPD/tests/upd_TestSupport.h"

#include "GLO/glo_Exception.h"
#include "TST/tst_HttpServer.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>

namespace
{
namespace fs = std::filesystem;

// What a step ended with: "done", "refused" (upd::InvalidUpdatePackage_t), "cancelled"
// (glo::Terminate_t) or "failed" (any other exception).
std::string InstallerOutcome(const std::function<void()>& step)
{
    // As a word, the outcome can stand in a table of cases and is readable when a comparison
    // fails. The catch-all has to come last.
    try
    {
        step();
        return "done";
    }
    catch (const upd::InvalidUpdatePackage_t&)
    {
        return "refused";
    }
    catch (const glo::Terminate_t&)
    {
        return "cancelled";
    }
    catch (...)
    {
        return "failed";
    }
}

// Cancels once the predicate holds.
class InstallerCancel_t : public thr::CancelRequestedFunctor_t
{
public:
    // The base gets no source of its own, as in Never(); the predicate alone decides.
    explicit InstallerCancel_t(const std::function<bool()>& now)
        : thr::CancelRequestedFunctor_t(nullptr), mNow(now)
    {
    }
    bool operator()() const override { return mNow(); }

private:
    // The function is copied, but what it captured by reference is not, so those variables must
    // outlive this object.
    std::function<bool()> mNow;
};

// The application (2.5.0.0) is offered the package at /pkg/Kelvane-2.6.zip by a loopback
// update server; no Qt and no interface take part.
class UpdateInstaller : public ::testing::Test
{
protected:
    UpdateInstaller()
        : mServer(
              [this](const tst::HttpRequest_t& request)
              {
                  // Held until the answer has been built, so a file's bytes are copied out before
                  // a test can change them.
                  const std::lock_guard<std::mutex> lock(mMutex);
                  // Any POST counts as an update query, whatever its target. Other requests must
                  // name a served file exactly.
                  if (request.mMethod == "POST")
                      return tst::HttpAnswer_t{200, {}, mAnswer};
                  const auto file = mFiles.find(request.mTarget);
                  if (file == mFiles.end())
                      return tst::HttpAnswer_t{404, {}, "missing"};
                  tst::HttpAnswer_t answer{200, {}, file->second};
                  // An hour is far longer than a test runs, so a download of this target ends only
                  // by being cancelled.
                  if (request.mTarget == mSlowTarget)
                      answer.mBodyDelay = std::chrono::hours(1);
                  return answer;
              }),
          mPackage(mKey, mFolder.Path(), mFolder.Path("marker"))
    {
        upd::test::PrepareSelfUpdate(mServer.Port());
        // The installer checks signatures against this key: a package signed with mKey is
        // accepted, one signed with another pair is refused.
        mEnvironment.mPublicKey = mKey.PublicPem();
        mEnvironment.mUnpackWait = std::chrono::milliseconds(0);
        mEnvironment.mLaunch =
            [this](const std::wstring& executable, const std::vector<std::string>& arguments)
        {
            // Throws before anything is noted, so mLaunched stays empty as after a launch that did
            // not happen.
            if (mLaunchFails)
                throw upd::InvalidUpdatePackage_t(__FILE__, __LINE__, L"cannot start");
            mLaunched = executable;
            mArguments = arguments;
        };
    }

    // Serves the package and offers it as a file of its own size in kilobytes.
    std::unique_ptr<upd::Update_t> Offer()
    {
        const std::string location = mServer.Url("/pkg/Kelvane-2.6.zip");
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            // These are copies. A later change to mPackage does not reach the server until it is
            // stored here again. The manifest and its signature are served under the archive's
            // address plus a suffix.
            mFiles["/pkg/Kelvane-2.6.zip"] = mPackage.mArchive;
            mFiles["/pkg/Kelvane-2.6.zip.manifest"] = mPackage.mManifestText;
            mFiles["/pkg/Kelvane-2.6.zip.manifest.sig"] = mPackage.mSignature;
            // The size is rounded up to whole kilobytes: 1024 bytes give 1, 1025 bytes give 2.
            mAnswer = upd::test::PcAnswer(upd::test::PcResponse(
                "ABC-12345-00",
                "<Update><Version><VersionMajor>2</VersionMajor><VersionMinor>6</VersionMinor>"
                "<BuildMajor>0</BuildMajor><BuildMinor>0</BuildMinor><BuildType>Release"
                "</BuildType></Version><ChangeDescriptionFile>Better maps</ChangeDescriptionFile>"
                "<UpdateFile><Location>" +
                    location + "</Location><Size>" +
                    std::to_string((mPackage.mArchive.size() + 1023) / 1024) +
                    "</Size></UpdateFile></Update>"));
        }
        // The lock must be released by now, because the handler takes the same mutex to answer
        // this query; holding it here would block both sides.
        std::unique_ptr<upd::Update_t> update =
            Installer().NewestApplicationUpdate({upd::test::gcPartNumber}, upd::test::Never());
        EXPECT_TRUE(update);
        return update;
    }

    // A new installer for each step, so what Install needs from Download has to come from the
    // files and the recorded settings, not from the object.
    upd::UpdateInstaller_t Installer() const { return upd::UpdateInstaller_t(mEnvironment); }

    // What the download folder holds, sorted; "unpacked-*" folders as "unpacked-".
    std::string DownloadListing() const
    {
        // The set sorts the names, and it also merges several unpacked folders into one entry.
        std::set<std::string> names;
        std::error_code error;
        // With the error code, a folder that does not exist yields no entries instead of an
        // exception, so it lists like an empty one.
        for (const auto& entry : fs::directory_iterator(win::FsPath(upd::DownloadFolder()), error))
        {
            const std::string name = entry.path().filename().string();
            names.insert(name.rfind("unpacked-", 0) == 0 ? "unpacked-" : name);
        }
        std::string listing;
        // A space follows each name, the last one too; the expected texts end with it.
        for (const std::string& name : names)
            listing += name + " ";
        return listing;
    }

    // Nothing of a package is left, nothing recorded and nothing started.
    void ExpectNothingLeft() const
    {
        EXPECT_EQ(DownloadListing(), "");
        EXPECT_FALSE(upd::UpdateDownloadFilename().has_value());
        EXPECT_FALSE(upd::UpdateDownloadComplete());
        EXPECT_TRUE(mLaunched.empty());
    }

    // The members used by the handler are declared before mServer, so they exist before it and
    // outlive it.
    std::mutex mMutex;
    std::string mAnswer;
    std::map<std::string, std::string> mFiles;
    // The body of this target never comes.
    std::string mSlowTarget;
    tst::HttpServer_t mServer;
    upd::test::KeyPair_t mKey;
    win::test::ScratchFolder_t mFolder;
    // Built from mKey and mFolder, so it must stay below both of them.
    upd::test::Package_t mPackage;
    upd::UpdateInstallerEnvironment_t mEnvironment;
    bool mLaunchFails = false;
    std::wstring mLaunched;
    std::vector<std::string> mArguments;
};

TEST_F(UpdateInstaller, ADownloadedPackageIsVerifiedKeptUnpackedAndStarted)
{
    const std::unique_ptr<upd::Update_t> update = Offer();
    const std::wstring package = Installer().Download(*update, nullptr, upd::test::Never());
    // The local name is made from the offered version, not from the server's file name
    // Kelvane-2.6.zip.
    EXPECT_EQ(package, upd::DownloadFolder() + L"update-2.6.0.0.zip");
    EXPECT_EQ(DownloadListing(),
              "update-2.6.0.0.zip update-2.6.0.0.zip.manifest update-2.6.0.0.zip.manifest.sig ");
    EXPECT_EQ(upd::UpdateVersion(), L"2.6.0.0");
    EXPECT_EQ(upd::UpdateDownloadFilename(), package);
    EXPECT_TRUE(upd::UpdateDownloadComplete());

    EXPECT_EQ(Installer().Install(package, {"kelvane", "--map", "a b"}),
              upd::InstallOutcome_t::eStarted);
    // The argument "a b" arrives as one piece; the list is not joined and split again on the way.
    EXPECT_EQ(mArguments, (std::vector<std::string>{"kelvane", "--map", "a b"}));
    const fs::path executable = win::FsPath(mLaunched);
    // Four steps up from run.sh is the download folder: two folders inside the package, then the
    // unpacked one. The folder is made canonical because the launched path has its links resolved.
    EXPECT_EQ(executable.parent_path().parent_path().parent_path().parent_path(),
              fs::canonical(win::FsPath(upd::DownloadFolder())));
    EXPECT_EQ(executable.filename(), "run.sh");
    struct stat status = {};
    // lstat does not follow a symbolic link, so a link in place of the script would fail the check
    // for a regular file.
    ASSERT_EQ(::lstat(executable.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    // Only the unpacked build stays; the record is cleared.
    EXPECT_EQ(DownloadListing(), "unpacked- ");
    EXPECT_FALSE(upd::UpdateDownloadFilename().has_value());
    EXPECT_FALSE(upd::UpdateDownloadComplete());
}

TEST_F(UpdateInstaller, AFailedOrCancelledDownloadLeavesNothing)
{
    const upd::test::KeyPair_t other;
    std::atomic<bool> cancelled{false};
    struct Case_t
    {
        const char* mName;
        // Runs while the test holds mMutex, which is not recursive, so it may touch mFiles
        // directly but must not lock or query the server.
        std::function<void()> mBreak;
        const char* mOutcome;
    };
    const std::vector<Case_t> cases = {
        {"no archive on the server", [this] { mFiles.erase("/pkg/Kelvane-2.6.zip"); }, "refused"},
        {"no signature on the server",
         [this] { mFiles.erase("/pkg/Kelvane-2.6.zip.manifest.sig"); }, "refused"},
        {"a changed byte", [this] { mFiles["/pkg/Kelvane-2.6.zip"][40] ^= 1; }, "refused"},
        {"another key's signature",
         [&]
         {
             // Only the signature is replaced on the server. Archive and manifest stay as offered,
             // so the key is the one thing that does not fit.
             mPackage.Sign(other);
             mFiles["/pkg/Kelvane-2.6.zip.manifest.sig"] = mPackage.mSignature;
         },
         "refused"},
        {"a cancel while the archive comes",
         [&]
         {
             mSlowTarget = "/pkg/Kelvane-2.6.zip";
             cancelled = true;
         },
         "cancelled"},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.mName);
        // Made anew for each case, because signing with the other key changed the fixture's
        // package.
        mPackage = upd::test::Package_t(mKey, mFolder.Path(), mFolder.Path("marker"));
        mSlowTarget.clear();
        cancelled = false;
        const std::unique_ptr<upd::Update_t> update = Offer();
        {
            // The damage has to come after Offer, which stores all three files again and would
            // undo it.
            const std::lock_guard<std::mutex> lock(mMutex);
            test.mBreak();
        }
        // The manifest, the signature and then the archive are asked for.
        const std::size_t before = mServer.Requests().size();
        // The server counts requests over all cases, so the three are counted from here: if 7 were
        // seen before, the cancel holds from the 10th, when the archive's request has arrived and
        // its body is held back.
        const InstallerCancel_t cancel(
            [&] { return cancelled && mServer.Requests().size() >= before + 3; });
        EXPECT_EQ(InstallerOutcome([&] { Installer().Download(*update, nullptr, cancel); }),
                  test.mOutcome);
        ExpectNothingLeft();
    }
}

TEST_F(UpdateInstaller, AFailedInstallationLeavesNothingHalfInstalled)
{
    struct Case_t
    {
        const char* mName;
        // Runs between Download and Install and gets the path of the stored archive.
        std::function<void(const std::wstring& package)> mBreak;
    };
    const std::vector<Case_t> cases = {
        {"a package changed after its download",
         [this](const std::wstring& package)
         {
             // Flips one bit in the middle of a copy, so the file keeps its length and mPackage
             // stays intact for the next case.
             std::string bytes = mPackage.mArchive;
             bytes[bytes.size() / 2] ^= 1;
             std::ofstream(win::FsPath(package), std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"another recorded version",
         [](const std::wstring&) { upd::SetUpdateVersion(L"2.7.0.0"); }},
        {"an executable that does not start", [this](const std::wstring&) { mLaunchFails = true; }},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.mName);
        // Reset so that a failing launch cannot carry over. The package itself needs no
        // rebuilding, as none of these cases changes it.
        mLaunchFails = false;
        const std::unique_ptr<upd::Update_t> update = Offer();
        const std::wstring package = Installer().Download(*update, nullptr, upd::test::Never());
        test.mBreak(package);
        // The failing launch also ends as "refused", because the fixture's launch function throws
        // that type. By then the archive has been unpacked, so the check below covers the removal
        // of that folder too.
        EXPECT_EQ(InstallerOutcome([&] { Installer().Install(package, {"kelvane"}); }), "refused");
        ExpectNothingLeft();
    }
}
} // namespace
