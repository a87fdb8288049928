/*
 * Keeps decoded trail icons in a map keyed by product and icon, guarded by a read-write lock.
 * HasImage fills the map and must have answered true for a pair before ImageItem is asked for it.
 */
#include "MAP/map_TrailImageList.h"

#include "MPL/core/mpl_NamedTrail.h"

#include "GLO/glo_Assert.h"

#include <tuple>
#include <vector>

namespace map
{
bool TrailImageList_t::IconSortType_t::operator<(const IconSortType_t& other) const
{
    return std::tie(productId, iconId) < std::tie(other.productId, other.iconId);
}

// Two threads may both fetch an icon missing for both (the promotion is not atomic); the
// first insert stays.
bool TrailImageList_t::HasImage(const unsigned int& productId, const unsigned int& iconId)
{
    const IconSortType_t key{productId, iconId};
    win::SmartReadWriteMutex_t lock(mMutex, false);
    if (mIcons.count(key) != 0)
        return true;
    lock.Promote();
    // Looks again because another thread may have stored the icon while this one waited for the
    // write lock.
    if (mIcons.count(key) != 0)
        return true;
    std::vector<unsigned char> bytes;
    if (!mpl::NamedTrailSearch().GetTrailIcon(productId, iconId, bytes) || bytes.empty())
        return false;
    const glo::AutoPtr<gdi::CoreGraphicsImage_t> image = gdi::LoadPngImage(bytes);
    if (image.get() == nullptr || image->IsEmpty())
        return false;
    mIcons.emplace(key, *image);
    return true;
}

const gdi::CoreGraphicsImage_t& TrailImageList_t::ImageItem(const unsigned int& productId,
                                                            const unsigned int& iconId) const
{
    win::SmartReadWriteMutex_t lock(mMutex, false);
    const auto found = mIcons.find(IconSortType_t{productId, iconId});
    glo::Assert(found != mIcons.end(), __FILE__, __LINE__);
    // The reference outlives the lock: later inserts do not move the elements of a std::map, and
    // no method here erases one.
    return found->second;
}
} // namespace map
