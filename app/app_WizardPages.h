#pragma once
// The page table of the wizard: one row per page of the window's stack, found by the page's
// identifier (its objectName). A row says which buttons the page shows, what Next does there,
// where Back leads and which device list the page shows.

#include "app_AppController.h"

namespace app
{
struct AppController::Page_t
{
    const wchar_t* mId = nullptr;
    // The step of Next; none: the page hides Next. Next is enabled while the page's entries
    // allow it (none: always).
    void (AppController::*mNext)() = nullptr;
    bool (AppController::*mNextAllowed)() const = nullptr;
    // The last page: Next reads "Done".
    bool mLast = false;
    // The page Back leads to; none: the page hides Back. A step of Back runs first, and the
    // page stays when it answers false.
    const wchar_t* mBackTo = nullptr;
    bool (AppController::*mBack)() = nullptr;
    // Fills the device list the page shows, quietly or not; none: the page shows none.
    void (AppController::*mPopulate)(bool quiet) = nullptr;
};
} // namespace app
