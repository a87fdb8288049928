#pragma once
// The wizard's volumes as the program's finders find them, for the tests that run the real
// finders: the volumes listed play mounted ones for the test's scope; and the POI files of ours
// they hold.

#include "BIN/bin_stringstream.h"
#include "ODX/iom_VolumeQueries.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_Drives.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "POI/poi_Category.h"
#include "POI/poi_OpfFormat.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "WIN/win_FsPath.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace app::test
{
// The wizard's volumes, as the program's finders find them: each volume listed plays a mounted
// one; device folders kept on disk are found in their folder.
class RealVolumes_t
{
public:
    RealVolumes_t()
        : mSource(std::make_shared<odx::test::FakeVolumeSource_t>()),
          mOldSource(iom::SetVolumeSource(mSource)),
          mOldMount(odx::SetMountPointCheck(
              [volumes = mMounted](const std::wstring& folder)
              {
                  std::error_code error;
                  return odx::IsMountPoint(folder) ||
                         std::any_of(volumes->begin(), volumes->end(),
                                     [&](const std::filesystem::path& volume) {
                                         return std::filesystem::equivalent(win::FsPath(folder),
                                                                            volume, error);
                                     });
              }))
    {
        odx::Drives().Clear();
    }
    ~RealVolumes_t()
    {
        odx::Drives().Clear();
        iom::SetVolumeSource(mOldSource);
        odx::SetMountPointCheck(mOldMount);
    }
    RealVolumes_t(const RealVolumes_t&) = delete;
    RealVolumes_t& operator=(const RealVolumes_t&) = delete;

    // The folder, holding a description, is the only volume from now on: it plays a mounted
    // one, or, unless played, is one as the system's mount table tells.
    void Mount(const std::filesystem::path& volume, bool played = true)
    {
        mSource->volumes = {{win::WidePath(volume) + L"/", L"TRAIL", true, ""}};
        *mMounted = {};
        if (played)
            mMounted->push_back(volume);
        odx::Drives().Clear();
    }

private:
    std::shared_ptr<odx::test::FakeVolumeSource_t> mSource;
    std::shared_ptr<std::vector<std::filesystem::path>> mMounted =
        std::make_shared<std::vector<std::filesystem::path>>();
    std::shared_ptr<const iom::VolumeSource_t> mOldSource;
    odx::MountPointCheck_t mOldMount;
};

// The bytes of a POI file of ours, as a device holds it.
inline std::string OurOpfBytes()
{
    bin::stringstream out;
    thr::Progress_t progress;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    poi::WriteOpfFile(out, std::vector<poi::Category_t>(1), progress, cancel);
    return std::string(out.Buffer().begin(), out.Buffer().end());
}
} // namespace app::test
