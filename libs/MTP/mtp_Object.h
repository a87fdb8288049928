#pragma once
// One object of an MTP storage with a path-like place under a local mirror folder, and the
// file system of a storage: a sorted map from key (the normalised, lower-case path) to
// object, filled one folder at a time.

#include <cstdint>
#include <map>
#include <string>

namespace mtp
{
class Object_t
{
public:
    // parent path + "/" + name.
    std::wstring Path() const;
    std::wstring FileSystemKey() const;
    bool IsFolder() const;
    bool FolderNeedsScanned() const { return IsFolder() && !scanned; }
    bool IsInternalStorage() const;

    // The handle in decimal; for a storage, its id.
    std::wstring keyText;
    // The file name; for a storage, its description.
    std::wstring name;
    // The parent's handle in decimal; "DEVICE" for a storage.
    std::wstring parentText;
    // The local folder that holds the object; for a storage, the mirror folder.
    std::wstring parentPath;
    bool scanned = false;
    // Found by the maker's vendor listing; its children are listed that way too.
    bool vendorListed = false;
    std::uint16_t format = 0;
    bool isStorage = false;
    std::uint16_t storageType = 0;
    std::uint16_t associationType = 0;
};

using FileSystem_t = std::map<std::wstring, Object_t>;

// Normalised (doubled slashes and backslashes made single), one trailing "/" dropped, lower
// case; empty for an empty path.
std::wstring PathToKey(const std::wstring& path);
// A handle or storage id from its decimal text; 0 when the text does not parse.
std::uint32_t HandleFromText(const std::wstring& text);
std::wstring HandleText(std::uint32_t handle);
// False for a name the device sent that cannot be a path component of the mirror: one
// holding "/", "\", NUL or half of a surrogate pair, or "." or "..".
bool IsAcceptableObjectName(const std::wstring& name);
} // namespace mtp
