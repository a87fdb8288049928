#pragma once
// A resource folder made by a test: KELVANE_RESOURCES and the message language point at it
// while the object lives (LANGUAGE unset unless given), and are restored after.

#include "TST/tst_ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace win::test
{
class TestResources_t
{
public:
    explicit TestResources_t(const std::string& language,
                             const std::optional<std::string>& languageList = std::nullopt)
    {
        for (const char* name : {"KELVANE_RESOURCES", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            mSaved.emplace_back(name, Get(name));
        setenv("KELVANE_RESOURCES", mFolder.Path().c_str(), 1);
        setenv("LC_ALL", language.c_str(), 1);
        if (languageList)
            setenv("LANGUAGE", languageList->c_str(), 1);
        else
            unsetenv("LANGUAGE");
    }

    ~TestResources_t()
    {
        for (const auto& [name, value] : mSaved)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    TestResources_t(const TestResources_t&) = delete;
    TestResources_t& operator=(const TestResources_t&) = delete;

    std::filesystem::path Folder() const { return mFolder.Path(); }

    // Writes a file below the folder, making its folders.
    void Write(const std::filesystem::path& relative, const std::string& bytes) const
    {
        mFolder.Write(relative.string(), bytes);
    }

private:
    static std::optional<std::string> Get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    tst::ScratchFolder_t mFolder;
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};
} // namespace win::test
