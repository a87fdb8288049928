#include "USG/usg_AppUsageReportController.h"

namespace usg
{
AppUsageReportController_t* AppUsageReportController()
{
    static AppUsageReportController_t controller;
    return &controller;
}
} // namespace usg
