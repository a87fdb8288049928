#pragma once
// Whether usage reporting is permitted for this run. The maker's update service is asked
// about a companion part number on a thread of its own, started when the controller is made;
// reporting is allowed only when the service answers and lists no update for that part. The
// first AllowAppAnalytics waits at most gcPermissionWait for the answer (a failed question
// ends the wait at once); the answer is then kept for the controller's life, which for the
// process-wide controllers is the process.

#include "WIN/win_Version.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace usg
{
inline constexpr std::chrono::seconds gcPermissionWait{10};

// The question to the update service, put in place from above.
class UpdateServiceIntf_t
{
public:
    virtual ~UpdateServiceIntf_t() = default;
    // The number of updates the service lists for the part number at the given version and
    // build type (language 0). Throws on every failure: no connection, an error of the
    // service, an unreadable answer, an answer with other than one response or one for
    // another part number. Called on the controller's thread.
    virtual std::size_t UpdateCount(const std::wstring& partNumber, const win::Version_t& version,
                                    const std::wstring& buildType) = 0;
};

// The service that controllers made later ask. None at start: their question fails, so
// reporting stays off.
void SetUpdateService(std::shared_ptr<UpdateServiceIntf_t> service);

class AppUsageReportController_t
{
public:
    // Asks about the application's part number with its first character replaced by "A",
    // through the installed service.
    AppUsageReportController_t();
    // Asks about the part number as given; a null service fails the question.
    AppUsageReportController_t(std::wstring partNumber,
                               std::shared_ptr<UpdateServiceIntf_t> service,
                               std::chrono::milliseconds wait = gcPermissionWait);
    // Does not wait for a question under way; its thread keeps what it uses alive.
    ~AppUsageReportController_t();
    AppUsageReportController_t(const AppUsageReportController_t&) = delete;
    AppUsageReportController_t& operator=(const AppUsageReportController_t&) = delete;

    // Starts the question unless one is under way.
    void RetrieveSetting();
    // Fixed by the first call: true when the service answered in time and listed no update.
    bool AllowAppAnalytics();
    // Fixes the answer instead.
    void SetAllowAppAnalytics(bool allow);
    // 1 without an answer, else the number of updates the answer listed.
    int GetUpdateListSize() const;
    const std::wstring& PartNumber() const { return mPartNumber; }

private:
    struct State_t;

    std::wstring mPartNumber;
    std::shared_ptr<State_t> mState;
};

// The process-wide controller, made on first use.
AppUsageReportController_t* AppUsageReportController();
// A second process-wide controller, made on its first call with the part number given then;
// later calls return it whatever they pass.
AppUsageReportController_t* AppUsageReportController(const std::wstring& partNumber);
} // namespace usg
