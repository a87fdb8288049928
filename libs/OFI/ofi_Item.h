#pragma once
// What folders and lists have in common: a name and the id of the parent folder (-1, the
// root folder, for a new item; the root folder is its own parent).

#include "GLO/glo_RefCounter.h"
#include "ODB/core/odb_Name.h"
#include "OFI/ofi_ItemId.h"

#include <cstdint>

namespace ofi
{
class Item_t : public glo::RefCounter_t
{
public:
    Item_t() = default;
    explicit Item_t(const odb::Name_t& name, std::int32_t parent = gcAllData)
        : mName(name), mParent(parent)
    {
    }

    const odb::Name_t& Name() const { return mName; }
    void Name(const odb::Name_t& name) { mName = name; }
    std::int32_t ParentFolderId() const { return mParent; }
    void ParentFolderId(std::int32_t parent) { mParent = parent; }

private:
    odb::Name_t mName;
    std::int32_t mParent = gcAllData;
};
} // namespace ofi
