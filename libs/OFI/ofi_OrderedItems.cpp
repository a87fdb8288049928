#include "OFI/ofi_OrderedItems.h"

#include <algorithm>

namespace ofi
{
std::int32_t OrderedItems_t::IndexOf(const ItemId_t& item) const
{
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    return found == mItems.end() ? -1 : static_cast<std::int32_t>(found - mItems.begin());
}

void OrderedItems_t::Insert(std::size_t index, const ItemId_t& item)
{
    mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(std::min(index, mItems.size())),
                  item);
}

void OrderedItems_t::Erase(std::size_t index)
{
    mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
}

void OrderedItems_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    std::uint32_t count = 0;
    stream >> count;
    // Entries are read one by one, never reserved by the count: a count that runs past the
    // data fails the stream at the first missing entry.
    std::vector<ItemId_t> items;
    for (std::uint32_t i = 0; i < count && !stream.fail(); ++i)
    {
        std::int32_t kind = 0;
        std::int32_t id = 0;
        stream >> kind >> id;
        items.emplace_back(kind, id);
    }
    if (!stream.fail())
        mItems.swap(items);
}

void OrderedItems_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    stream << static_cast<std::uint32_t>(mItems.size());
    for (const ItemId_t& item : mItems)
        stream << item.Kind() << item.Id();
}
} // namespace ofi
