#pragma once
// The id of a folder's child: its kind (a folder or a list) and its folder or list id.
// Folder ids and list ids are two separate spaces; -1 names both the root folder and the
// built-in list of all data.

#include <cstdint>

namespace ofi
{
// The root folder "My Collection" and the built-in list that stands for all data.
inline constexpr std::int32_t gcAllData = -1;

class ItemId_t
{
public:
    // Kinds other than these two pass through the stream form but name neither.
    static constexpr std::int32_t gcList = 0;
    static constexpr std::int32_t gcFolder = 1;

    ItemId_t() = default;
    ItemId_t(std::int32_t kind, std::int32_t id) : mKind(kind), mId(id) {}
    static ItemId_t Folder(std::int32_t id) { return ItemId_t(gcFolder, id); }
    static ItemId_t List(std::int32_t id) { return ItemId_t(gcList, id); }

    std::int32_t Kind() const { return mKind; }
    std::int32_t Id() const { return mId; }
    bool IsFolder() const { return mKind == gcFolder; }
    bool IsList() const { return mKind == gcList; }

    bool operator==(const ItemId_t&) const = default;

private:
    std::int32_t mKind = gcList;
    std::int32_t mId = gcAllData;
};
} // namespace ofi
