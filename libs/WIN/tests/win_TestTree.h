#pragma once
// The file tests' sandbox: a temporary tree made once per process, with TMPDIR, HOME and the
// XDG folders pointing into it until the process ends, and scratch folders inside it.

#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace win::test
{
class TestTree_t
{
public:
    TestTree_t()
    {
        // As root, the bodies of tst::AsOrdinaryUser pass through it to the scratch folders
        // their tests open to them, as through the tests' private folder; nobody else does.
        if (::geteuid() == 0 && ::chown(Root().c_str(), 0, tst::gcOrdinaryUserId) == 0)
            ::chmod(Root().c_str(), 0710);
        Point("TMPDIR", "tmp");
        Point("HOME", "home");
        Point("XDG_DATA_HOME", "data");
        Point("XDG_CACHE_HOME", "cache");
        Point("XDG_CONFIG_HOME", "config");
        Point("XDG_DATA_DIRS", "share1");
        setenv("XDG_DATA_DIRS",
               ((Root() / "share1").string() + ":" + (Root() / "share2").string()).c_str(), 1);
        Make("work");
    }

    std::filesystem::path Root() const { return mRoot.Path(); }

private:
    // Each folder of the tree takes the mode a test that opens its scratch folder to the
    // ordinary user needs on the way, whatever the umask of the run: the rows of a program
    // share the tree for its life.
    void Make(const char* folder)
    {
        namespace fs = std::filesystem;
        fs::create_directory(Root() / folder);
        fs::permissions(Root() / folder, fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
    }

    void Point(const char* variable, const char* folder)
    {
        Make(folder);
        setenv(variable, (Root() / folder).c_str(), 1);
    }

    tst::ScratchFolder_t mRoot;
};

inline const TestTree_t& TestTree()
{
    static const TestTree_t tree;
    return tree;
}

// A new, empty folder in the tree for one test, removed with its contents at the end.
class ScratchFolder_t : public tst::ScratchFolder_t
{
public:
    ScratchFolder_t() : tst::ScratchFolder_t(TestTree().Root() / "work") {}

    // The names in the folder, sorted.
    std::string Listing() const
    {
        std::set<std::string> sorted;
        for (const auto& entry : std::filesystem::directory_iterator(Path()))
            sorted.insert(entry.path().filename().string());
        std::string names;
        for (const std::string& name : sorted)
            names += name + " ";
        return names;
    }
};
} // namespace win::test
