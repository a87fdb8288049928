#include "WIN/win_ResourceString.h"

#include "WIN/win_Locale.h"
#include "WIN/win_ResourceFolder.h"
#include "WIN/win_StringTable.h"

#include "GLO/glo_String.h"
#include "GLO/glo_StringReplace.h"

#include <algorithm>
#include <map>
#include <mutex>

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
const wchar_t gcDefaultTable[] = L"Default";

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

std::wstring LookUp(const ResourceId_t& id)
{
    const std::filesystem::path folder = ResourceFolder();
    if (folder.empty())
        return id.Name();
    const std::wstring table = id.Section().empty() ? std::wstring(gcDefaultTable) : id.Section();
    const std::string fileName = glo::string(table, gcEncodingUtf8) + ".txt";
    for (const std::string& language : Languages())
    {
        const StringTable_t& entries = Table(folder / "strings" / language / fileName);
        if (const auto found = entries.find(id.Name()); found != entries.end())
            return found->second;
    }
    return id.Name();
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
