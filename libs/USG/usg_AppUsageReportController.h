#pragma once
// Whether usage reporting is permitted for this run. Until the permission is fetched from
// the update service the answer is the one set here: false unless set otherwise.

#include <atomic>

namespace usg
{
class AppUsageReportController_t
{
public:
    bool AllowAppAnalytics() const { return mAllow.load(); }
    void SetAllowAppAnalytics(bool allow) { mAllow.store(allow); }

private:
    std::atomic<bool> mAllow{false};
};

// The process-wide controller, made on first use.
AppUsageReportController_t* AppUsageReportController();
} // namespace usg
