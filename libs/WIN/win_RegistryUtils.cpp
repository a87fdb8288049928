#include "WIN/win_RegistryUtils.h"

#include "GLO/glo_String.h"
#include "WIN/linux/win_LinuxRegistryStore.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace win
{
namespace
{
// One operation on the tree: opens a key, reads or writes in it, and asks the store for a
// write-back when it is done if anything changed. Holds the store's lock for its lifetime.
class RegistryAccess_t
{
public:
    RegistryAccess_t() : mStore(LinuxRegistryStore()), mLock(mStore.Mutex()) {}
    ~RegistryAccess_t()
    {
        if (mChanged)
            mStore.Save();
    }
    RegistryAccess_t(const RegistryAccess_t&) = delete;
    RegistryAccess_t& operator=(const RegistryAccess_t&) = delete;

    // A component that names a value, not a key, fails the open.
    bool OpenKeyPath(std::wstring path, bool create)
    {
        mKey = nullptr;
        std::replace(path.begin(), path.end(), L'\\', L'/');
        PlistDict_t* key = &mStore.Tree();
        std::wstring_view rest(path);
        while (!rest.empty() && rest != L"/")
        {
            const std::size_t slash = rest.find(L'/');
            const std::wstring component(rest.substr(0, slash));
            rest = slash == std::wstring_view::npos ? std::wstring_view() : rest.substr(slash + 1);
            auto entry = key->find(component);
            if (entry == key->end())
            {
                if (!create)
                    return false;
                entry = key->emplace(component, PlistDict_t()).first;
            }
            key = entry->second.As<PlistDict_t>();
            if (key == nullptr)
                return false;
        }
        mKey = key;
        return true;
    }

    const PlistValue_t* Entry(const std::wstring& name) const
    {
        if (mKey == nullptr)
            return nullptr;
        const auto entry = mKey->find(name);
        return entry == mKey->end() ? nullptr : &entry->second;
    }

    bool Read(const std::wstring& name, std::wstring& text) const
    {
        const PlistValue_t* entry = Entry(name);
        const std::wstring* stored = entry ? entry->As<std::wstring>() : nullptr;
        if (stored == nullptr)
            return false;
        text = *stored;
        return true;
    }

    bool Read(const std::wstring& name, std::int32_t& value) const
    {
        const PlistValue_t* entry = Entry(name);
        if (entry == nullptr)
            return false;
        if (const std::int64_t* number = entry->As<std::int64_t>())
        {
            if (*number < std::numeric_limits<std::int32_t>::min() ||
                *number > std::numeric_limits<std::int32_t>::max())
                return false;
            value = static_cast<std::int32_t>(*number);
            return true;
        }
        const PlistData_t* data = entry->As<PlistData_t>();
        if (data == nullptr || data->size() != 4)
            return false;
        const PlistData_t& b = *data;
        value = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }

    long Read(const std::wstring& name, void* buffer, unsigned long size) const
    {
        const PlistValue_t* entry = Entry(name);
        if (entry == nullptr)
            return -1;
        const PlistData_t* data = entry->As<PlistData_t>();
        if (data == nullptr)
            return 0;
        if (buffer != nullptr && size != 0 && data->size() <= size && !data->empty())
            std::memcpy(buffer, data->data(), data->size());
        return static_cast<long>(data->size());
    }

    void Write(const std::wstring& name, PlistValue_t value)
    {
        if (mKey == nullptr)
            return;
        mKey->insert_or_assign(name, std::move(value));
        mChanged = true;
    }

    void Remove(const std::wstring& name)
    {
        if (mKey == nullptr)
            return;
        mKey->erase(name);
        mChanged = true;
    }

    bool RemoveTerminalNodeOfPath(std::wstring path)
    {
        std::replace(path.begin(), path.end(), L'\\', L'/');
        while (!path.empty() && path.back() == L'/')
            path.pop_back();
        const std::size_t slash = path.rfind(L'/');
        if (slash == std::wstring::npos || !OpenKeyPath(path.substr(0, slash), false))
            return false;
        if (mKey->erase(path.substr(slash + 1)) == 0)
            return false;
        mChanged = true;
        return true;
    }

    std::uint32_t Count(bool keys) const
    {
        if (mKey == nullptr)
            return 0;
        return static_cast<std::uint32_t>(std::count_if(
            mKey->begin(), mKey->end(),
            [keys](const auto& entry) { return entry.second.template Is<PlistDict_t>() == keys; }));
    }

    bool Name(bool keys, std::uint32_t index, std::wstring& name) const
    {
        if (mKey == nullptr)
            return false;
        for (const auto& [entryName, entry] : *mKey)
        {
            if (entry.Is<PlistDict_t>() != keys)
                continue;
            if (index-- == 0)
            {
                name = entryName;
                return true;
            }
        }
        return false;
    }

private:
    LinuxRegistryStore_t& mStore;
    SmartMutex_t mLock;
    PlistDict_t* mKey = nullptr;
    bool mChanged = false;
};
} // namespace

namespace RegistryUtils
{
bool PathExists(int, const std::wstring& path)
{
    RegistryAccess_t access;
    return access.OpenKeyPath(path, false);
}

bool KeyExists(int, const std::wstring& path, const std::wstring& name)
{
    RegistryAccess_t access;
    return access.OpenKeyPath(path, false) && access.Entry(name) != nullptr;
}

long GetRegistryValue(int, const std::wstring& path, const std::wstring& name, void* buffer,
                      unsigned long size)
{
    RegistryAccess_t access;
    return access.OpenKeyPath(path, false) ? access.Read(name, buffer, size) : -1;
}

bool GetRegistryValue(int, const std::wstring& path, const std::wstring& name, std::wstring& text)
{
    RegistryAccess_t access;
    return access.OpenKeyPath(path, false) && access.Read(name, text);
}

bool GetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      std::string& text)
{
    std::wstring wide;
    if (!GetRegistryValue(hive, path, name, wide))
        return false;
    text = glo::string(wide, Utf8Encoding());
    return true;
}

bool GetRegistryValue(int, const std::wstring& path, const std::wstring& name, std::int32_t& value)
{
    RegistryAccess_t access;
    return access.OpenKeyPath(path, false) && access.Read(name, value);
}

bool GetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      std::uint32_t& value)
{
    std::int32_t stored = 0;
    if (!GetRegistryValue(hive, path, name, stored))
        return false;
    value = static_cast<std::uint32_t>(stored);
    return true;
}

bool GetRegistryValue(int hive, const std::wstring& path, const std::wstring& name, bool& value)
{
    std::int32_t stored = 0;
    if (!GetRegistryValue(hive, path, name, stored))
        return false;
    value = stored != 0;
    return true;
}

void SetRegistryValue(int, const std::wstring& path, const std::wstring& name,
                      const std::wstring& text)
{
    RegistryAccess_t access;
    if (access.OpenKeyPath(path, true))
        access.Write(name, text);
}

void SetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      const std::string& text)
{
    SetRegistryValue(hive, path, name, glo::wstring(text, Utf8Encoding()));
}

void SetRegistryValue(int hive, const std::wstring& path, const std::wstring& name,
                      std::uint32_t value)
{
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    SetRegistryValue(hive, path, name, bytes, sizeof bytes);
}

void SetRegistryValue(int, const std::wstring& path, const std::wstring& name, const void* bytes,
                      unsigned long length)
{
    RegistryAccess_t access;
    if (!access.OpenKeyPath(path, true))
        return;
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    access.Write(name, length == 0 ? PlistData_t() : PlistData_t(begin, begin + length));
}

void RemoveRegistryKeyAndValue(int, const std::wstring& path, const std::wstring& name)
{
    RegistryAccess_t access;
    if (access.OpenKeyPath(path, false))
        access.Remove(name);
}

bool RemoveTerminlNodeOfPath(int, const std::wstring& path)
{
    RegistryAccess_t access;
    return access.RemoveTerminalNodeOfPath(path);
}

std::uint32_t ValueCount(int, const std::wstring& path)
{
    RegistryAccess_t access;
    return access.OpenKeyPath(path, false) ? access.Count(false) : 0;
}

std::uint32_t SubKeyCount(int, const std::wstring& path)
{
    RegistryAccess_t access;
    return access.OpenKeyPath(path, false) ? access.Count(true) : 0;
}

bool ValueName(int, const std::wstring& path, std::uint32_t index, std::wstring& name)
{
    RegistryAccess_t access;
    return access.OpenKeyPath(path, false) && access.Name(false, index, name);
}

bool SubKeyName(int, const std::wstring& path, std::uint32_t index, std::wstring& name)
{
    RegistryAccess_t access;
    return access.OpenKeyPath(path, false) && access.Name(true, index, name);
}
} // namespace RegistryUtils
} // namespace win
