/*
 * Three adapters with the same parameter list, differing only in the fitex method they call, so a
 * caller can treat them alike. Each call uses a temporary reader of its own.
 */
#include "ODX/odx_FitFiles.h"

#include "ODX/fitex_ReadFitFiles.h"

#include <utility>

namespace odx
{
bool ReadFitLocations(const thr::CancelRequested_t&, thr::Progress_t&, win::Descriptor_t file,
                      const std::wstring& path, odb::Database_t& database)
{
    // Moving the descriptor passes the open file on to the reader; it must not be used here
    // afterwards.
    return fitex::ReadFitFiles_t().ReadLocationFitFile(std::move(file), path, database);
}

bool ReadFitActivities(const thr::CancelRequested_t&, thr::Progress_t&, win::Descriptor_t file,
                       const std::wstring& path, odb::Database_t& database)
{
    return fitex::ReadFitFiles_t().ReadRecordFitFile(std::move(file), path, database);
}

bool ReadFitCourses(const thr::CancelRequested_t&, thr::Progress_t&, win::Descriptor_t file,
                    const std::wstring& path, odb::Database_t& database)
{
    return fitex::ReadFitFiles_t().ReadCourseFitFile(std::move(file), path, database);
}
} // namespace odx
