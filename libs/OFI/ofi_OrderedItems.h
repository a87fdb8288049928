#pragma once
// The children of a folder in display order, folders and lists mixed.
//
// Stream form: u32 count, then per child i32 kind and i32 id.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "OFI/ofi_ItemId.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ofi
{
class OrderedItems_t
{
public:
    using const_iterator = std::vector<ItemId_t>::const_iterator;

    const_iterator begin() const { return mItems.begin(); }
    const_iterator end() const { return mItems.end(); }
    std::size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    const ItemId_t& operator[](std::size_t index) const { return mItems[index]; }

    // The 0-based position of the first equal item, -1 when absent.
    std::int32_t IndexOf(const ItemId_t& item) const;
    void push_back(const ItemId_t& item) { mItems.push_back(item); }
    // Before the item at the index; an index at or past the end appends.
    void Insert(std::size_t index, const ItemId_t& item);
    void Erase(std::size_t index);

    bool operator==(const OrderedItems_t&) const = default;

    // Nothing on a failed stream; the children are replaced only when the stream is still
    // good after the last entry.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::vector<ItemId_t> mItems;
};
} // namespace ofi
