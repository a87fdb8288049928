/*
 * Checks that outside a sandbox even a path under /Volumes leaves the set empty, and that
 * sharedBookmarks returns the same object each time.
 */
#include "Pentavel/pv_PVSandboxBookmarks.h"

#include <gtest/gtest.h>

namespace
{
TEST(SandboxBookmarks, OutsideASandboxNothingIsGrantedOrLimited)
{
    pv::PVSandboxBookmarks& bookmarks = pv::PVSandboxBookmarks::sharedBookmarks();
    bookmarks.refreshBookmarksForDevices();
    bookmarks.addDeviceUrl(L"/Volumes/ORVELT");
    bookmarks.addFileUrl(L"/home/user/pois");
    EXPECT_TRUE(bookmarks.accessibleDevices().empty());
    EXPECT_EQ(&bookmarks, &pv::PVSandboxBookmarks::sharedBookmarks());
}
} // namespace
