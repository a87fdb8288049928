#pragma once
// The icons of named trails, fetched from a product's named-trail data on their first request
// and kept until the process ends; one list serves every thread.

#include "GDI/gdi_CoreGraphicsImage.h"
#include "WIN/win_ReadWriteMutex.h"

#include <cstdint>
#include <map>

namespace map
{
class TrailImageList_t
{
public:
    struct IconSortType_t
    {
        std::uint32_t productId;
        std::uint32_t iconId;
        bool operator<(const IconSortType_t& other) const;
    };

    TrailImageList_t() = default;
    TrailImageList_t(const TrailImageList_t&) = delete;
    TrailImageList_t& operator=(const TrailImageList_t&) = delete;

    // Whether the icon is available, fetching and decoding it (PNG) on its first request. An
    // icon that cannot be fetched or decoded answers false, and nothing is kept: a later
    // request tries again.
    bool HasImage(const unsigned int& productId, const unsigned int& iconId);
    // An icon HasImage has made available (any other halts); valid as long as the list.
    const gdi::CoreGraphicsImage_t& ImageItem(const unsigned int& productId,
                                              const unsigned int& iconId) const;

private:
    std::map<IconSortType_t, gdi::CoreGraphicsImage_t> mIcons;
    mutable win::ReadWriteMutex_t mMutex;
};
} // namespace map
