#pragma once
// A disk image kept in a host file: the medium of device transfers, ADM files and the map
// image builder. Every transfer is checked for cancellation once it is done, so the transfer
// in progress completes and the next caller sees glo::Terminate_t. Transfers go straight to
// the file at the medium's position (pread, pwrite): a seek costs no system call.

#include "DSK/dsk_Media.h"
#include "GLO/glo_AutoPtr.h"
#include "THR/thr_CancelRequested.h"

#include <cstdint>
#include <string>

namespace mpl
{
class FileMedia_t : public dsk::Media_t
{
public:
    // Opens the file at once: for reading, or an existing file for reading and writing. Only
    // a regular file is opened (fil::BadFile_t otherwise); open failures pass as fil errors
    // (fil::FileNotFound_t for a missing file). The first form takes the caller's test over
    // and leaves its pointer empty, the second keeps a clone.
    FileMedia_t(const std::wstring& path, bool readOnly,
                glo::AutoPtr<thr::CancelRequested_t>& cancel);
    FileMedia_t(const std::wstring& path, bool readOnly, const thr::CancelRequested_t& cancel);
    // Takes over the descriptor of a regular file the caller opened and checked (for reading,
    // or for reading and writing unless readOnly), which the medium closes; the path names
    // it. Keeps a clone of the test.
    FileMedia_t(int fd, const std::wstring& path, bool readOnly,
                const thr::CancelRequested_t& cancel);
    // Closes the file; a failure there is reported, not thrown.
    ~FileMedia_t() override;

    std::uint64_t Size() const override;
    // Writing a read-only medium is a programming error. All n bytes or a fil error.
    void Write(const void* data, std::uint64_t count) override;
    // Up to n bytes, fewer at the end of the file; a failed read is a fil error, and so is a
    // file shorter than this medium made it (fil::FileError_t).
    std::uint64_t Read(void* data, std::uint64_t count) override;
    void Seek(std::uint64_t offset) override;
    std::wstring Name() const override { return mPath; }
    bool IsReadOnly() const override { return mReadOnly; }
    bool IsBandwidthLimited() const override { return false; }

    // The byte count of the last transfer.
    std::uint64_t LastCount() const { return mLastCount; }

private:
    void Open();
    void CheckCancel() const;

    std::wstring mPath;
    glo::AutoPtr<thr::CancelRequested_t> mCancel;
    bool mReadOnly;
    int mFd = -1;
    // The size as this medium made it: another writer's change is not noticed.
    std::uint64_t mSize = 0;
    std::uint64_t mPosition = 0;
    std::uint64_t mLastCount = 0;
};
} // namespace mpl
