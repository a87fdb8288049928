#pragma once
// The search indexes of a map image: per map family of the map set, the family's MDR trimmed
// to the chosen maps, its sort table and the MD2 companion index, written into a folder of
// the application's private temporary folder. The work happens in the constructor; the
// builder then owns the files it lists and deletes them when it goes.

#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mic
{
// The progress of a trim or build reported to the user, and the test that cancels it.
struct TrimProgress_t
{
    thr::Progress_t& progress;
    const thr::CancelRequested_t& cancel;
    // The last percentage reported; 101 before the first.
    unsigned char lastReported = 101;
    // The MD2 build (second half of a family's progress) is running.
    bool secondHalf = false;
};

// The builder's folder `name` + "/" of the temporary folder, emptied and made anew (mode
// 0700). When it cannot be removed, `name` + "2/" is used in its place. Removal never
// follows a symbolic link. Throws win::FileError_t naming the folder when it cannot be made.
std::wstring PrepareBuilderFolder(const std::wstring& tempFolder, const std::wstring& name);

class IndexBuilder_t
{
public:
    // glo::ExitThread_t when cancelled between maps, glo::Terminate_t inside a trim or build;
    // a failed trim is a glo::Exception_t with the trimmer's place and text; a failed MD2
    // build leaves the family without its ".MD2" file.
    IndexBuilder_t(thr::Progress_t& progress, const thr::CancelRequested_t& cancel,
                   const odb::Database_t& mapSet);
    ~IndexBuilder_t();
    IndexBuilder_t(const IndexBuilder_t&) = delete;
    IndexBuilder_t& operator=(const IndexBuilder_t&) = delete;

    const std::vector<std::wstring>& Paths() const { return mPaths; }

    // Progress of the trimmers: 0-100 for the trim, 100-200 for the MD2 build. True to go on.
    static bool TrimProgressCallback(unsigned char percent, void* context);

private:
    std::vector<std::wstring> mPaths;
};
} // namespace mic
