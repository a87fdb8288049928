#include "ODX/odx_FitFiles.h"

#include "ODX/fitex_ReadFitFiles.h"

namespace odx
{
bool ReadFitLocations(const thr::CancelRequested_t&, thr::Progress_t&, const std::wstring& path,
                      odb::Database_t& database)
{
    return fitex::ReadFitFiles_t().ReadLocationFitFile(path, database);
}

bool ReadFitActivities(const thr::CancelRequested_t&, thr::Progress_t&, const std::wstring& path,
                       odb::Database_t& database)
{
    return fitex::ReadFitFiles_t().ReadRecordFitFile(path, database);
}

bool ReadFitCourses(const thr::CancelRequested_t&, thr::Progress_t&, const std::wstring& path,
                    odb::Database_t& database)
{
    return fitex::ReadFitFiles_t().ReadCourseFitFile(path, database);
}
} // namespace odx
