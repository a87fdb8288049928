#pragma once
// A private folder under the temporary folder, removed with everything in it at the end.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TestFolder_t
{
public:
    TestFolder_t()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelvane-bin-XXXXXX").string();
        mPath = ::mkdtemp(pattern.data());
    }
    ~TestFolder_t()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TestFolder_t(const TestFolder_t&) = delete;
    TestFolder_t& operator=(const TestFolder_t&) = delete;

    std::wstring Path(const std::string& name) const { return (mPath / name).wstring(); }

    std::wstring MakeFile(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        std::ofstream out(mPath / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }

    std::vector<unsigned char> Contents(const std::string& name) const
    {
        std::ifstream in(mPath / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path mPath;
};
