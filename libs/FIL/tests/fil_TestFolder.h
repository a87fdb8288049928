#pragma once
// A private folder under the temporary folder, removed with everything in it at the end.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class TestFolder_t
{
public:
    TestFolder_t()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelvane-fil-XXXXXX").string();
        mPath = ::mkdtemp(pattern.data());
    }
    ~TestFolder_t()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TestFolder_t(const TestFolder_t&) = delete;
    TestFolder_t& operator=(const TestFolder_t&) = delete;

    std::filesystem::path Path(const std::string& name) const { return mPath / name; }
    std::wstring WPath(const std::string& name) const { return Path(name).wstring(); }

    // Writes a file of n bytes where the byte at offset i is Byte(i).
    std::wstring MakeFile(const std::string& name, std::size_t n) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        for (std::size_t i = 0; i < n; ++i)
            out.put(static_cast<char>(Byte(i)));
        return WPath(name);
    }

    std::vector<unsigned char> Contents(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static unsigned char Byte(std::size_t i)
    {
        return static_cast<unsigned char>((i * 7 + i / 251) & 0xFF);
    }

private:
    std::filesystem::path mPath;
};
