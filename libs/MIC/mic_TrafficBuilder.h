#pragma once
// The traffic tables of a map image: per map family of the map set that has a traffic table,
// the table trimmed to the chosen maps, written into the builder's folder
// "OdxTrafficBuilder/" of the application's private temporary folder. The work happens in
// the constructor; the builder then owns the files it lists and deletes them when it goes.

#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"

#include <string>
#include <vector>

namespace mic
{
class TrafficBuilder_t
{
public:
    // glo::ExitThread_t when cancelled between maps, glo::Terminate_t inside a trim; a failed
    // trim is a glo::Exception_t with the trimmer's place and text. A family whose table is
    // missing or names none of the chosen maps gets no file.
    TrafficBuilder_t(thr::Progress_t& progress, const thr::CancelRequested_t& cancel,
                     const odb::Database_t& mapSet);
    ~TrafficBuilder_t();
    TrafficBuilder_t(const TrafficBuilder_t&) = delete;
    TrafficBuilder_t& operator=(const TrafficBuilder_t&) = delete;

    const std::vector<std::wstring>& Paths() const { return mPaths; }

    // Progress of the trimmer, 0-100. True to go on.
    static bool TrimProgressCallback(unsigned char percent, void* context);

private:
    std::vector<std::wstring> mPaths;
};
} // namespace mic
