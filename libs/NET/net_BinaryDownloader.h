#pragma once
// A download list: fetches files or posts forms one after the other on the calling thread,
// one server session while consecutive transfers go to the same server, with a free-space
// check first, entity tags, MD5 and length checks, and retries up to each transfer's count.
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "NET/net_Download.h"
#include "NET/net_DownloadObserver.h"
#include "NET/net_Phase.h"
#include "WIN/win_SmartTempFile.h"

#include <vector>

namespace thr
{
class CancelRequested_t;
template <typename T> class PhasedProgress_t;
} // namespace thr

namespace net
{
class BinaryDownloader_t : private glo::NonCopyable_t
{
public:
    explicit BinaryDownloader_t(const std::vector<Download_t>& downloads);
    // Deletes the temporary files of the last run.
    virtual ~BinaryDownloader_t();

    virtual void AddListener(DownloadObserver_t& observer);
    virtual void RemoveListener(DownloadObserver_t& observer);

    // Runs the whole list; each transfer reached ends with one FinishedDownload or
    // FinishedDownloadWithError. A downloaded file replaces the one at its local path only
    // once it has passed the checks (a body past the transfer's mMaxBytes is broken off as
    // it passes it); without a local path it goes to a temporary file that lives until the
    // next run. Throws net::InsufficientDownloadDriveSpace_t before any
    // transfer when the temporary folder's volume has less room than the expected sizes,
    // net::DownloadAborted_t or glo::Terminate_t on a cancel.
    void RetrieveDownloads(const thr::CancelRequested_t& cancel,
                           thr::PhasedProgress_t<Phase_t>* progress,
                           glo::Optional_t<unsigned char> option);
    // Runs again what has not completed, with the option of the last run.
    void ResumeDownloads(const thr::CancelRequested_t& cancel,
                         thr::PhasedProgress_t<Phase_t>* progress);
    void RemoveDownloads(std::vector<Download_t> downloads);

private:
    std::vector<Download_t> mDownloads;
    std::vector<Download_t> mCompleted;
    win::SmartTempFileList_t mTempFiles;
    glo::Optional_t<unsigned char> mOption;
    DownloadBroadcaster_t mBroadcaster;
};
} // namespace net
