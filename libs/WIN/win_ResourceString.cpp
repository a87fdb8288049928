#include "WIN/win_ResourceString.h"

#include "WIN/win_Locale.h"
#include "WIN/win_ResourceFolder.h"
#include "WIN/win_StringTable.h"

#include "GLO/glo_String.h"
#include "GLO/glo_StringReplace.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

namespace win
{
class WResourceStringImpl_t
{
public:
    ResourceId_t mId;
    std::wstring mText;
};

namespace
{
const std::wstring gcDefaultTable = L"Default";

// The folders of the user's preferred languages, each tried in full («de_CH»), then by
// language alone («de»). None for the C locale.
std::vector<std::string> Languages()
{
    std::vector<std::string> folders;
    for (std::string tag : PreferredLanguages())
    {
        // A tag names a folder: it must stay one name.
        if (tag.find_first_of("/.") != std::string::npos)
            continue;
        std::replace(tag.begin(), tag.end(), '-', '_');
        for (const std::string& folder : {tag, tag.substr(0, tag.find('_'))})
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
    }
    return folders;
}

// Tables are read once per path and kept; strings are looked up from every thread.
const StringTable_t& Table(const std::filesystem::path& path)
{
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::unique_ptr<const StringTable_t>> tables;
    const std::lock_guard lock(mutex);
    std::unique_ptr<const StringTable_t>& table = tables[path];
    if (!table)
        table = std::make_unique<const StringTable_t>(ReadStringTable(path));
    return *table;
}

// The settings a look-up depends on: the resource folder's variable and the language
// variables, each unset or its text.
using Settings_t = std::array<std::optional<std::string>, 5>;

Settings_t CurrentSettings()
{
    Settings_t settings;
    std::size_t i = 0;
    for (const char* name : {"KELVANE_RESOURCES", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    {
        if (const char* value = std::getenv(name))
            settings[i] = value;
        ++i;
    }
    return settings;
}

// The resource folder, the language folders and the tables of each table name, worked out
// once and kept until the settings change; strings are looked up from every thread.
class LookUpCache_t
{
public:
    std::wstring LookUp(const ResourceId_t& id)
    {
        const Settings_t settings = CurrentSettings();
        const std::lock_guard lock(mMutex);
        if (!mSettings || *mSettings != settings)
        {
            mSettings = settings;
            mFolder = ResourceFolder();
            mLanguages = Languages();
            mTables.clear();
        }
        if (mFolder.empty())
            return id.Name();
        const std::wstring& name = id.Section().empty() ? gcDefaultTable : id.Section();
        auto tables = mTables.find(name);
        if (tables == mTables.end())
            tables = mTables.emplace(name, TablesOf(name)).first;
        for (const StringTable_t* entries : tables->second)
            if (const auto found = entries->find(id.Name()); found != entries->end())
                return found->second;
        return id.Name();
    }

private:
    // The table of that name in each language folder, in the languages' order.
    std::vector<const StringTable_t*> TablesOf(const std::wstring& name) const
    {
        const std::string fileName = glo::string(name, gcEncodingUtf8) + ".txt";
        std::vector<const StringTable_t*> tables;
        for (const std::string& language : mLanguages)
            tables.push_back(&Table(mFolder / "strings" / language / fileName));
        return tables;
    }

    std::mutex mMutex;
    std::optional<Settings_t> mSettings;
    std::filesystem::path mFolder;
    std::vector<std::string> mLanguages;
    std::map<std::wstring, std::vector<const StringTable_t*>> mTables;
};

std::wstring LookUp(const ResourceId_t& id)
{
    static LookUpCache_t cache;
    return cache.LookUp(id);
}
} // namespace

WResourceString_t::WResourceString_t(const ResourceId_t& id, const char*, std::uint16_t)
    : mImpl(std::make_unique<WResourceStringImpl_t>(WResourceStringImpl_t{id, LookUp(id)}))
{
}

WResourceString_t::WResourceString_t(const WResourceString_t& other)
    : mImpl(std::make_unique<WResourceStringImpl_t>(*other.mImpl))
{
}

WResourceString_t& WResourceString_t::operator=(const WResourceString_t& other)
{
    *mImpl = *other.mImpl;
    return *this;
}

WResourceString_t::~WResourceString_t() = default;

ResourceId_t WResourceString_t::ResourceId() const
{
    return mImpl->mId;
}

const std::wstring& WResourceString_t::Str() const
{
    return mImpl->mText;
}

std::wstring WResourceString_t::Replace(const std::vector<std::wstring>& values, const char* file,
                                        std::uint16_t line) const
{
    return glo::StringReplaceCopy(Str(), values, file, line);
}

std::wstring WResourceString_t::Replace(const std::wstring& value, const char* file,
                                        std::uint16_t line) const
{
    return glo::StringReplaceCopy(Str(), value, file, line);
}
} // namespace win
