/*
 * Passes each progress call on to the wrapped monitor and drops it when the pointer is null, so
 * the zip and unzip runs can report at every step without testing for a monitor themselves.
 */
#include "ZIP/zip_ProgressMonitor.h"

namespace zip
{
void ProgressMonitorManager_t::Cancel()
{
    if (mMonitor)
        mMonitor->Cancel();
}

bool ProgressMonitorManager_t::CancellationPending()
{
    // Without a monitor the null test alone answers false, so a run that nobody watches goes on to
    // its end.
    return mMonitor && mMonitor->CancellationPending();
}

void ProgressMonitorManager_t::Checking()
{
    if (mMonitor)
        mMonitor->Checking();
}

void ProgressMonitorManager_t::CheckingComplete(unsigned int fileCount,
                                                unsigned long long totalBytes)
{
    if (mMonitor)
        mMonitor->CheckingComplete(fileCount, totalBytes);
}

void ProgressMonitorManager_t::Processing()
{
    if (mMonitor)
        mMonitor->Processing();
}

void ProgressMonitorManager_t::ProcessingComplete()
{
    if (mMonitor)
        mMonitor->ProcessingComplete();
}

void ProgressMonitorManager_t::ProcessingFailed()
{
    if (mMonitor)
        mMonitor->ProcessingFailed();
}

void ProgressMonitorManager_t::FileStarting(const std::wstring& name, unsigned long long size)
{
    if (mMonitor)
        mMonitor->FileStarting(name, size);
}

void ProgressMonitorManager_t::FileBytesWritten(unsigned long count)
{
    if (mMonitor)
        mMonitor->FileBytesWritten(count);
}

void ProgressMonitorManager_t::FileComplete()
{
    if (mMonitor)
        mMonitor->FileComplete();
}
} // namespace zip
