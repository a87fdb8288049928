#pragma once
// The file tests' sandbox: a temporary tree made once per process, with TMPDIR, HOME and the
// XDG folders pointing into it until the process ends, and scratch folders inside it.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace win::test
{
class TestTree_t
{
public:
    TestTree_t()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelvane-win-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        mRoot = pattern;
        Point("TMPDIR", "tmp");
        Point("HOME", "home");
        Point("XDG_DATA_HOME", "data");
        Point("XDG_CACHE_HOME", "cache");
        Point("XDG_CONFIG_HOME", "config");
        Point("XDG_DATA_DIRS", "share1");
        setenv("XDG_DATA_DIRS",
               ((mRoot / "share1").string() + ":" + (mRoot / "share2").string()).c_str(), 1);
        std::filesystem::create_directories(mRoot / "work");
    }
    ~TestTree_t()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mRoot, ignored);
    }
    TestTree_t(const TestTree_t&) = delete;
    TestTree_t& operator=(const TestTree_t&) = delete;

    const std::filesystem::path& Root() const { return mRoot; }

private:
    void Point(const char* variable, const char* folder)
    {
        std::filesystem::create_directories(mRoot / folder);
        setenv(variable, (mRoot / folder).c_str(), 1);
    }

    std::filesystem::path mRoot;
};

inline const TestTree_t& TestTree()
{
    static const TestTree_t tree;
    return tree;
}

// A new, empty folder in the tree for one test, removed with its contents at the end.
class ScratchFolder_t
{
public:
    ScratchFolder_t()
    {
        std::string pattern = (TestTree().Root() / "work" / "scratch-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no scratch folder");
        mPath = pattern;
    }
    ~ScratchFolder_t()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    ScratchFolder_t(const ScratchFolder_t&) = delete;
    ScratchFolder_t& operator=(const ScratchFolder_t&) = delete;

    std::filesystem::path Path(const std::string& relative = std::string()) const
    {
        return relative.empty() ? mPath : mPath / relative;
    }
    // The path as the win functions take it; a folder ends in "/" when asked with one.
    std::wstring W(const std::string& relative = std::string()) const
    {
        return Path(relative).wstring() + (relative.empty() ? L"/" : L"");
    }
    std::wstring Write(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::create_directories(Path(relative).parent_path());
        std::ofstream(Path(relative), std::ios::binary) << bytes;
        return W(relative);
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the folder, sorted.
    std::string Listing() const
    {
        std::set<std::string> sorted;
        for (const auto& entry : std::filesystem::directory_iterator(mPath))
            sorted.insert(entry.path().filename().string());
        std::string names;
        for (const std::string& name : sorted)
            names += name + " ";
        return names;
    }

private:
    std::filesystem::path mPath;
};
} // namespace win::test
