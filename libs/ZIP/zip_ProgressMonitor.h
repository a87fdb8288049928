/*
 * Defines the calls through which a run reports its progress and asks whether to stop, and a
 * wrapper that makes the monitor optional. A run calls Checking and CheckingComplete, then
 * Processing, then the File calls for its entries, and at last ProcessingComplete or
 * ProcessingFailed; a cancelled run calls neither of these two.
 */
#pragma once
// Progress and cancellation of writing and extracting archives.
#include "GLO/glo_NonCopyable.h"

#include <string>

namespace zip
{
class ProgressMonitorIntf_t
{
public:
    virtual ~ProgressMonitorIntf_t() = default;
    virtual void Cancel() = 0;
    // The runs ask between files and again in later phases, so a cancel has to stay pending to end
    // the whole run.
    virtual bool CancellationPending() = 0;
    virtual void Checking() = 0;
    virtual void CheckingComplete(unsigned int fileCount, unsigned long long totalBytes) = 0;
    virtual void Processing() = 0;
    virtual void ProcessingComplete() = 0;
    virtual void ProcessingFailed() = 0;
    virtual void FileStarting(const std::wstring& name, unsigned long long size) = 0;
    // count is the size of the block just written, not a running sum.
    virtual void FileBytesWritten(unsigned long count) = 0;
    virtual void FileComplete() = 0;
};

// Forwards to a monitor when there is one; without one nothing happens and nothing is ever
// cancelled.
class ProgressMonitorManager_t : public ProgressMonitorIntf_t, private glo::NonCopyable_t
{
public:
    explicit ProgressMonitorManager_t(ProgressMonitorIntf_t* monitor) : mMonitor(monitor) {}

    void Cancel() override;
    bool CancellationPending() override;
    void Checking() override;
    void CheckingComplete(unsigned int fileCount, unsigned long long totalBytes) override;
    void Processing() override;
    void ProcessingComplete() override;
    void ProcessingFailed() override;
    void FileStarting(const std::wstring& name, unsigned long long size) override;
    void FileBytesWritten(unsigned long count) override;
    void FileComplete() override;

private:
    // Not owned and may be null; a monitor has to outlive this wrapper.
    ProgressMonitorIntf_t* mMonitor;
};
} // namespace zip
