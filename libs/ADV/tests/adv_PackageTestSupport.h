#pragma once
// Adventure packages for the tests: metadata documents written by hand, database files
// written by the geographic database, package folders in a scratch folder of the test tree,
// a real root of adventure packages for the constructors that write one at once, and an
// observer that notes what an adventure announces.

#include "ADV/adv_Adventure.h"
#include "ADV/adv_Observer.h"
#include "ADV/adv_VersionFolder.h"
#include "ADV/tests/adv_TestRecords.h"
#include "ADV/tests/oadv1_TestSupport.h"
#include "DOC/doc_Output.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppWorkspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace adv::test
{
// A metadata document: the root holding the children, in the adventure namespace.
inline std::string MetadataDocument(const std::string& children)
{
    return oadv1::test::Document(children);
}

// The minimal document with the id, the title and the main track given.
inline std::string MinimalDocument(const std::string& id = "g1", const std::string& title = "N",
                                   const std::string& mainTrack = "T",
                                   const std::string& more = std::string())
{
    return MetadataDocument("<GlobalId>" + id + "</GlobalId><Name>" + title +
                            "</Name><Description>D</Description><Activity>Hiking</Activity>"
                            "<Difficulty>2</Difficulty><MainTrackId>" +
                            mainTrack + "</MainTrackId>" + more);
}

// The database file as the geographic database writes it.
inline void WriteDatabaseFile(const odb::Database_t& database, const std::wstring& path)
{
    std::filesystem::create_directories(std::filesystem::path(glo::Utf8(path)).parent_path());
    doc::Output_t out(odb::DatabaseInfo(), path);
    database.write(out);
}

// The bytes of a file; empty when it cannot be read.
inline std::string FileBytes(const std::wstring& path)
{
    std::ifstream in(glo::Utf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A database of the tracks given by name, each of three points 100 m apart.
inline std::unique_ptr<odb::Database_t> DatabaseOfTracks(const std::vector<std::wstring>& names)
{
    auto database = EmptyDatabase();
    for (const std::wstring& name : names)
        database->trk_insert(TrackKey(name), EquatorTrack(3, 100));
    return database;
}

// A package folder "<name>/" in the folder: the minimal document of the id (main track "T")
// and a database holding the tracks given.
inline void WritePackage(const tst::ScratchFolder_t& folder, const std::string& name,
                         const std::string& id, const std::vector<std::wstring>& tracks = {L"T"})
{
    folder.Write(name + "/metadata.adv", MinimalDocument(id));
    WriteDatabaseFile(*DatabaseOfTracks(tracks), folder.W(name + "/data.odb"));
}

// A package folder in a scratch folder of the test tree: "package.adb/" below it.
class PackageFolder_t
{
public:
    std::wstring Root() const { return mScratch.W("package.adb") + L"/"; }
    std::wstring Path(const std::string& relative) const
    {
        return mScratch.W("package.adb/" + relative);
    }
    std::wstring Write(const std::string& relative, const std::string& bytes) const
    {
        return mScratch.Write("package.adb/" + relative, bytes);
    }
    const win::test::ScratchFolder_t& Scratch() const { return mScratch; }

private:
    win::test::ScratchFolder_t mScratch;
};

// An observer that notes the kinds of metadata announced and the database notices.
class NoticeRecorder_t : public Observer_t
{
public:
    void MetadataUpdated(const Adventure_t&, MetadataType_t kind) override
    {
        mKinds.push_back(kind);
    }
    void DatabaseUpdated(const Adventure_t&) override { ++mDatabaseUpdates; }

    std::vector<MetadataType_t> mKinds;
    int mDatabaseUpdates = 0;
};

// The version folder of WithPackageRoot: the workspace's data folder of version 1.0.
inline std::wstring WorkspaceVersionFolder()
{
    return win::AppWorkspace() + L"Database/1.0/";
}

// Runs the body in a fresh test process whose workspace ("ApplicationWorkspace") is a
// scratch folder, with the version folder in it, so that bundle folders are real folders
// below it. The root of adventure packages is made once per process, hence the process.
template <class Body> void WithPackageRoot(Body body)
{
    tst::InFreshProcess(
        [&]
        {
            const win::test::ScratchFolder_t workspace;
            win::SetAppWorkspace(workspace.W());
            adv::SetVersionFolderHook(&WorkspaceVersionFolder);
            body(workspace);
        });
}
} // namespace adv::test
