#pragma once
// The copy loop of the paged readers: bytes from the position on, page after page, where
// pageAt(position) gives the page that holds the position (ValidCount() and Data()). It
// stops at the size, and after a page holding fewer bytes than a whole page (the end of the
// data, or a short read).

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fil
{
template <class PageAt>
std::uint64_t CopyFromPages(std::uint64_t& position, std::uint64_t size, void* buffer,
                            std::uint64_t n, std::uint32_t pageSize, PageAt pageAt)
{
    auto* out = static_cast<unsigned char*>(buffer);
    std::uint64_t copied = 0;
    while (copied < n && position < size)
    {
        const auto& page = pageAt(position);
        const auto at = static_cast<std::uint32_t>(position % pageSize);
        const std::uint64_t count =
            at < page.ValidCount() ? std::min<std::uint64_t>(n - copied, page.ValidCount() - at)
                                   : 0;
        std::memcpy(out + copied, page.Data() + at, count);
        position += count;
        copied += count;
        if (page.ValidCount() < pageSize)
            break;
    }
    return copied;
}
// A relative seek of the readers: moves position by offset within data of the given size; false,
// with position unchanged, when the new position would lie before the start or past the end.
inline bool SeekWithin(std::uint64_t& position, std::uint64_t size, std::int64_t offset)
{
    const bool below = offset < 0 && static_cast<std::uint64_t>(-(offset + 1)) >= position;
    const bool beyond = offset > 0 && static_cast<std::uint64_t>(offset) > size - position;
    if (below || beyond)
        return false;
    position += static_cast<std::uint64_t>(offset);
    return true;
}
} // namespace fil
