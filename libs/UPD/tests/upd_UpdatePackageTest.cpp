/*
 * Follows an update package from its manifest text to the running program: parsing, verification
 * against a key and two versions, unpacking, the check of the executable's path, and the launch.
 * The manifest tests work on text alone. The others share a fixture with a key pair, a scratch
 * folder and a package signed with that key. A test damages mPackage in one respect, signs it
 * again where the signature is meant to stay valid, and hands it on, so that a refusal can be put
 * down to that one respect.
 */
#include "UPD/linux/upd_UpdatePackage.h"

#include "UPD/tests/upd_PackageFixture.h"

#include "GLO/glo_String.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"
#include "ZIP/zip_Exception.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace
{
using upd::InvalidUpdatePackage_t;
using upd::test::KeyPair_t;
using upd::test::Package_t;

// A package has to carry exactly the offered version, and that version has to be newer than the
// running one.
const win::Version_t gcRunning(L"2.5.0.0");
// Equals the version a default Manifest_t carries, so an unaltered package verifies.
const win::Version_t gcOffered(L"2.6.0.0");

// Version, file name and executable are the defaults of Manifest_t; size and digest have to be
// filled in.
TEST(UpdateManifest, ReadsEveryFieldOfAWellFormedManifest)
{
    upd::test::Manifest_t text;
    text.mSize = "1234";
    text.mSha256 = std::string(64, 'a');
    const upd::UpdateManifest_t manifest = upd::UpdateManifest_t::Parse(text.Text());
    EXPECT_EQ(manifest.mVersion.Str(), L"2.6.0.0");
    EXPECT_EQ(manifest.mFileName, L"Kelvane-2.6.zip");
    EXPECT_EQ(manifest.mSize, 1234U);
    EXPECT_EQ(manifest.mSha256, std::string(64, 'a'));
    EXPECT_EQ(manifest.mExecutable, L"Kelvane/bin/run.sh");
}

// Each case puts one defect into an otherwise well-formed manifest. The lambdas take the manifest
// by value, so they may change it without touching the caller's.
TEST(UpdateManifest, RefusesEveryTextThatIsNotExactlyTheFormat)
{
    const std::vector<std::pair<const char*, std::function<std::string(upd::test::Manifest_t)>>>
        cases = {
            {"no header", [](auto m) { return m.Text().substr(m.Text().find('\n') + 1); }},
            {"no final line feed", [](auto m) { return m.Text().substr(0, m.Text().size() - 1); }},
            {"a field twice", [](auto m) { return m.Text() + "Size: 1\n"; }},
            {"an unknown field", [](auto m) { return m.Text() + "Shell: sh\n"; }},
            {"a missing field",
             [](auto m)
             {
                 // Cuts the text at the last "Exec", so that the field is gone altogether instead
                 // of being present with an empty value.
                 m.mExecutable.clear();
                 return m.Text().substr(0, m.Text().rfind("Exec"));
             }},
            {"three version parts",
             [](auto m)
             {
                 m.mVersion = "2.6.0";
                 return m.Text();
             }},
            {"a version part too large",
             [](auto m)
             {
                 // 65536 is one more than 16 bits can hold; cut down to 16 bits it would read as
                 // 0.
                 m.mVersion = "2.65536.0.0";
                 return m.Text();
             }},
            {"a version with letters",
             [](auto m)
             {
                 m.mVersion = "2.6.0.x";
                 return m.Text();
             }},
            {"a signed size",
             [](auto m)
             {
                 // The C conversions to unsigned accept a minus sign and wrap, turning -1 into the
                 // largest value, so the sign itself has to be refused.
                 m.mSize = "-1";
                 return m.Text();
             }},
            {"a size beyond 64 bits",
             [](auto m)
             {
                 // The largest 64-bit value, 18446744073709551615, has 20 digits as well, so
                 // counting digits would not catch this one.
                 m.mSize = "99999999999999999999";
                 return m.Text();
             }},
            {"an upper-case digest",
             [](auto m)
             {
                 // Length and digits are right and only the case differs, so a digest has a single
                 // spelling.
                 m.mSha256 = std::string(64, 'A');
                 return m.Text();
             }},
            {"a short digest",
             [](auto m)
             {
                 // A SHA-256 digest has 32 bytes, which makes 64 hexadecimal digits; 63 are one
                 // short.
                 m.mSha256 = std::string(63, 'a');
                 return m.Text();
             }},
            {"a file name with a folder",
             [](auto m)
             {
                 m.mFile = "a/b.zip";
                 return m.Text();
             }},
            {"an executable above the folder",
             [](auto m)
             {
                 m.mExecutable = "../run.sh";
                 return m.Text();
             }},
            {"an executable climbing out",
             [](auto m)
             {
                 // Begins inside the folder, goes one level down and two up, and so ends one level
                 // above it. A look at the first component alone would miss that.
                 m.mExecutable = "Kelvane/../../run.sh";
                 return m.Text();
             }},
            {"an absolute executable",
             [](auto m)
             {
                 // Joining an absolute path to a folder with std::filesystem drops the folder, so
                 // such a path would leave it without any "..".
                 m.mExecutable = "/bin/sh";
                 return m.Text();
             }},
            {"an empty component",
             [](auto m)
             {
                 m.mExecutable = "Kelvane//run.sh";
                 return m.Text();
             }},
            {"a dot component",
             [](auto m)
             {
                 m.mExecutable = "./run.sh";
                 return m.Text();
             }},
            {"a backslash",
             [](auto m)
             {
                 // On Linux a backslash is an ordinary character of a file name, so splitting at
                 // slashes sees one component here and no "..".
                 m.mExecutable = "Kelvane\\..\\run.sh";
                 return m.Text();
             }},
            {"a folder as executable",
             [](auto m)
             {
                 // The trailing slash leaves no file name at the end.
                 m.mExecutable = "Kelvane/";
                 return m.Text();
             }},
        };
    for (const auto& [name, make] : cases)
    {
        // Made anew for each case, with a valid size and digest, so that no case fails for want of
        // those.
        upd::test::Manifest_t manifest;
        manifest.mSize = "10";
        manifest.mSha256 = std::string(64, '0');
        EXPECT_THROW(upd::UpdateManifest_t::Parse(make(manifest)), InvalidUpdatePackage_t) << name;
    }
}

// The constructor signs a complete package, so each test starts from one that verifies.
class UpdatePackage : public ::testing::Test
{
protected:
    UpdatePackage() : mPackage(mKey, mFolder.Path(), mFolder.Path("marker")) {}

    // Writes the archive anew on each call, so bytes a test has changed in mPackage reach the disk
    // before they are verified.
    std::wstring WriteArchive() const
    {
        return mFolder.Write("download/update.zip", mPackage.mArchive);
    }

    upd::UpdateManifest_t Verify(const std::string& key) const
    {
        return upd::VerifyUpdatePackage(WriteArchive(), mPackage.mManifestText, mPackage.mSignature,
                                        key, gcOffered, gcRunning);
    }

    // The order of these members matters: mPackage is built from mKey and from paths in mFolder,
    // so it has to come last.
    KeyPair_t mKey;
    tst::ScratchFolder_t mFolder;
    Package_t mPackage;
};

TEST_F(UpdatePackage, ACorrectlySignedPackageVerifiesAndUnpacksItsExecutablePrivately)
{
    const upd::UpdateManifest_t manifest = Verify(mKey.PublicPem());
    const std::wstring executable =
        upd::UnpackUpdatePackage(WriteArchive(), manifest, mFolder.W("download"));
    const std::filesystem::path path = win::FsPath(executable);
    // The executable lies three levels down, as top folder, bin and run.sh, so three steps up give
    // the folder made for this unpacking.
    const std::filesystem::path unpacked = path.parent_path().parent_path().parent_path();
    // The scratch folder may itself be reached through a link, so the expected side is resolved
    // before the comparison.
    EXPECT_EQ(unpacked.parent_path(), std::filesystem::canonical(mFolder.Path("download")));
    EXPECT_EQ(unpacked.filename().string().rfind("unpacked-", 0), 0U);
    struct stat status
    {
    };
    ASSERT_EQ(::stat(unpacked.c_str(), &status), 0);
    // The mask drops the file type bits; 0700 leaves group and others without any access.
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    // Read takes a path relative to the scratch folder. The content shows that the signed script
    // arrived unchanged.
    EXPECT_EQ(mFolder.Read(std::filesystem::relative(path, mFolder.Path()).string()),
              upd::test::MarkerScript(mFolder.Path("marker")));

    // Only the unpacked folder goes; the archive next to it stays.
    EXPECT_TRUE(upd::RemoveUnpackedFolders(mFolder.W("download")));
    EXPECT_FALSE(std::filesystem::exists(unpacked));
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path("download/update.zip")));
}

// The steps build on one another, since they all change the same mPackage: each has to undo or
// sign over what the step before left behind.
TEST_F(UpdatePackage, NothingButTheSignedPackageOfTheOfferedNewerVersionVerifies)
{
    const KeyPair_t other;
    const auto refused = [&](const char* name, const std::function<void()>& verify)
    { EXPECT_THROW(verify(), InvalidUpdatePackage_t) << name; };
    refused("another key", [&] { Verify(other.PublicPem()); });
    refused("no key", [&] { Verify(""); });
    refused("a key that is no key",
            [&] { Verify("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"); });
    refused("a changed archive byte",
            [&]
            {
                // Flips one bit in the middle, so the size still fits and only the content differs
                // from what was signed.
                mPackage.mArchive[mPackage.mArchive.size() / 2] ^= 1;
                Verify(mKey.PublicPem());
            });
    // Starts again with an intact archive; otherwise the steps below would be refused for the
    // flipped bit.
    mPackage = Package_t(mKey, mFolder.Path(), mFolder.Path("marker"));
    refused("a manifest changed after signing",
            [&]
            {
                // Changes a copy and leaves mManifest alone. The signature stays that of the
                // former text, and a later Sign brings text and signature together again.
                upd::test::Manifest_t changed = mPackage.mManifest;
                changed.mExecutable = "Kelvane/bin/other.sh";
                mPackage.mManifestText = changed.Text();
                Verify(mKey.PublicPem());
            });
    refused("a truncated signature",
            [&]
            {
                // Signing first makes everything match again, so the missing last byte is the only
                // defect.
                mPackage.Sign(mKey);
                mPackage.mSignature.pop_back();
                Verify(mKey.PublicPem());
            });
    // The first equals the running version, the second is older, and the third is newer but not
    // the one offered. All three are validly signed, so the version alone refuses them.
    for (const char* version : {"2.5.0.0", "2.4.9.9", "2.6.0.1"})
        refused(version,
                [&]
                {
                    mPackage.mManifest.mVersion = version;
                    mPackage.Sign(mKey);
                    Verify(mKey.PublicPem());
                });
    refused("an equal version offered",
            [&]
            {
                mPackage.mManifest.mVersion = "2.5.0.0";
                mPackage.Sign(mKey);
                upd::VerifyUpdatePackage(WriteArchive(), mPackage.mManifestText,
                                         mPackage.mSignature, mKey.PublicPem(), gcRunning,
                                         gcRunning);
            });
    mPackage.mManifest.mVersion = "2.6.0.0";
    refused("a wrong size",
            [&]
            {
                mPackage.mManifest.mSize = std::to_string(mPackage.mArchive.size() + 1);
                mPackage.Sign(mKey);
                Verify(mKey.PublicPem());
            });
}

// A valid signature says nothing about the names of the entries, so this package passes
// verification and unpacking has to stop it.
TEST_F(UpdatePackage, AnArchiveEntryEscapingTheFolderWritesNothingOutsideIt)
{
    const std::string archive = upd::test::ZipArchive(
        mFolder.Path("evil.zip"), {{"Kelvane/bin/run.sh", "#!/bin/sh\n"}, {"../../escaped", "x"}});
    // Size and digest must be those of this archive, or verification would refuse it before
    // anything is unpacked.
    mPackage.mManifest.mSize = std::to_string(archive.size());
    mPackage.mManifest.mSha256 = upd::test::Sha256(archive);
    mPackage.Sign(mKey);
    const std::wstring path = mFolder.Write("download/update.zip", archive);
    const upd::UpdateManifest_t manifest = upd::VerifyUpdatePackage(
        path, mPackage.mManifestText, mPackage.mSignature, mKey.PublicPem(), gcOffered, gcRunning);
    // The refusal is the exception of the zip library, not InvalidUpdatePackage_t, so a caller has
    // to expect both kinds.
    EXPECT_THROW(upd::UnpackUpdatePackage(path, manifest, mFolder.W("download")), zip::Exception_t);
    // From download/unpacked-* the two steps up lead to the scratch folder itself; counted from
    // download they would lead to its parent, which the next line covers.
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("escaped")));
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path().parent_path() / "escaped"));
}

TEST_F(UpdatePackage, TheExecutableMustBeARegularFileReachedWithoutLinks)
{
    namespace fs = std::filesystem;
    mFolder.Write("pkg/bin/run.sh", "#!/bin/sh\n");
    mFolder.Write("outside/run.sh", "#!/bin/sh\n");
    // The target lies in the package and is accepted under its own name, yet the link to it is
    // refused.
    fs::create_symlink(mFolder.Path("pkg/bin/run.sh"), mFolder.Path("pkg/bin/link.sh"));
    fs::create_symlink(mFolder.Path("outside/run.sh"), mFolder.Path("pkg/bin/out.sh"));
    // Here the last component is a regular file and the link is a folder on the way to it, so
    // checking only the end of the path would not do.
    fs::create_directory_symlink(mFolder.Path("outside"), mFolder.Path("pkg/via"));
    fs::create_directories(mFolder.Path("pkg/folder"));

    // The result is the absolute path with links resolved, not the folder and the relative path
    // joined as given.
    EXPECT_EQ(upd::CheckedExecutable(mFolder.W("pkg"), L"bin/run.sh"),
              win::WidePath(fs::canonical(mFolder.Path("pkg/bin/run.sh"))));
    for (const wchar_t* relative :
         {L"bin/link.sh", L"bin/out.sh", L"via/run.sh", L"folder", L"bin/missing.sh"})
        EXPECT_THROW(upd::CheckedExecutable(mFolder.W("pkg"), relative), InvalidUpdatePackage_t)
            << glo::Utf8(relative);
}

TEST_F(UpdatePackage, ALaunchedExecutableGetsItsPathAndTheArgumentsWithoutAShell)
{
    const std::wstring script =
        mFolder.Write("run.sh", upd::test::MarkerScript(mFolder.Path("marker")));
    // The script is written as a plain file; without the execute permission it could not be
    // started.
    std::filesystem::permissions(win::FsPath(script), std::filesystem::perms::owner_all);
    // A shell would split the second argument at its blank, expand $HOME and end the command at
    // the semicolon.
    upd::LaunchExecutable(script, {"first", "two words", "$HOME;"});
    // The script runs as a process of its own, so its output is awaited for up to 500 times 10 ms,
    // or 5 seconds. The first two lines make 16 characters and all three 23, so 20 is reached only
    // once the third is being written.
    for (int i = 0; i < 500 && mFolder.Read("marker").size() < 20; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(mFolder.Read("marker"), "first\ntwo words\n$HOME;\n");
    EXPECT_THROW(upd::LaunchExecutable(mFolder.W("missing.sh"), {}), InvalidUpdatePackage_t);
}
} // namespace
