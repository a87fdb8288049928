#include "NET/net_DownloadObserver.h"

#include "GLO/glo_Assert.h"

namespace net
{
void DownloadBroadcaster_t::Attach(DownloadObserver_t& observer)
{
    if (mNotifying)
    {
        mToRemove.erase(&observer);
        mToAdd.insert(&observer);
    }
    else
    {
        mObservers.insert(&observer);
    }
}

void DownloadBroadcaster_t::Detach(DownloadObserver_t& observer)
{
    if (mNotifying)
    {
        mToAdd.erase(&observer);
        mToRemove.insert(&observer);
    }
    else
    {
        mObservers.erase(&observer);
    }
}

template <typename Call_t> void DownloadBroadcaster_t::Notify(const Call_t& call)
{
    glo::Assert(!mNotifying, __FILE__, __LINE__);
    mNotifying = true;
    mToAdd.clear();
    mToRemove.clear();
    const auto settle = [this]
    {
        mNotifying = false;
        mObservers.insert(mToAdd.begin(), mToAdd.end());
        for (DownloadObserver_t* gone : mToRemove)
            mObservers.erase(gone);
        mToAdd.clear();
        mToRemove.clear();
    };
    try
    {
        for (DownloadObserver_t* observer : mObservers)
            call(*observer);
    }
    catch (...)
    {
        settle();
        throw;
    }
    settle();
}

void DownloadBroadcaster_t::StartedDownload(const Download_t& download)
{
    Notify([&](DownloadObserver_t& observer) { observer.StartedDownload(download); });
}

void DownloadBroadcaster_t::FinishedDownload(const Download_t& download)
{
    Notify([&](DownloadObserver_t& observer) { observer.FinishedDownload(download); });
}

void DownloadBroadcaster_t::FinishedDownloadWithError(const Download_t& download,
                                                      unsigned int status)
{
    Notify([&](DownloadObserver_t& observer)
           { observer.FinishedDownloadWithError(download, status); });
}
} // namespace net
