/*
 * Wraps a DeviceXferIntf_t and hands calls on to it, but six operations first ask Check whether a
 * fault is set for them. A test sets faults with Fail and a size with SetFreeSpace, then passes
 * the object on as the interface the code under test expects. The throw comes before the inner
 * call, so a failed operation leaves the device behind the inner interface as it was. The
 * remaining calls go straight through, apart from FreeSpace, whose answer passes through Reported.
 */
#pragma once
// A file interface over another that fails on chosen operations the way a device does (a
// write-protected card, a failed file operation) and can report less free space. For tests
// of code that writes to devices: the tests run as root, where file modes prove nothing.

#include "DSK/dsk_Media.h"
#include "FIL/fil_FileIntf.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_Exception.h"

#include <map>
#include <optional>

namespace odx::test
{
// The overrides are const as the interface demands, while Fail and SetFreeSpace are not, so a test
// needs the object itself to change its behaviour. It can do so between calls, since the maps are
// looked up afresh each time.
class FaultyXfer_t : public DeviceXferIntf_t
{
public:
    // The operations that call Check. A new entry here has no effect until the matching override
    // calls Check with it.
    enum class Operation_t
    {
        eCreateDirectory,
        eMediaPointer,
        eReceiveFile,
        eRemoveFile,
        eRemoveFolderAndContents,
        eSendFile
    };
    // Which exception Check throws; the caller of the failed operation sees no other difference
    // between the two.
    enum class Fault_t
    {
        // The write-protected text naming the file and the device.
        eWriteProtected,
        // A communications error with an empty reason.
        eFileError
    };

    // The inner interface is not owned.
    explicit FaultyXfer_t(const DeviceXferIntf_t& inner) : mInner(inner) {}

    // A fault stays set for every later call of the operation, whatever the path. A second call
    // for the same operation replaces the fault, and no member takes one away again.
    void Fail(Operation_t operation, Fault_t fault) { mFaults[operation] = fault; }
    // Both FreeSpace answers are this many bytes, whatever the disk under the test holds, so
    // that a test of a large image does not depend on the machine's free space.
    void SetFreeSpace(std::uint64_t bytes) { mFreeSpace = bytes; }

    std::wstring AbsolutePath(const std::wstring& path) const override
    {
        return mInner.AbsolutePath(path);
    }
    void CreateDirectory(const std::wstring& path) const override
    {
        // Checked first, so that no folder is made when the fault is set.
        Check(Operation_t::eCreateDirectory, path);
        mInner.CreateDirectory(path);
    }
    std::wstring DisplayName() const override { return mInner.DisplayName(); }
    bool FileExists(const std::wstring& path) const override { return mInner.FileExists(path); }
    bool FileExists(const std::wstring& path, const thr::CancelRequested_t& cancel) const override
    {
        return mInner.FileExists(path, cancel);
    }
    bool IsDirectory(const std::wstring& path) const override { return mInner.IsDirectory(path); }
    std::uint64_t FileSize(const std::wstring& path) const override
    {
        return mInner.FileSize(path);
    }
    std::uint64_t DirectorySize(const std::wstring& path) const override
    {
        return mInner.DirectorySize(path);
    }
    void FindFiles(const std::wstring& pattern, std::vector<std::wstring>& found) const override
    {
        mInner.FindFiles(pattern, found);
    }
    // The inner interface is asked even when a size is set, so an exception from it still reaches
    // the caller.
    std::uint64_t FreeSpace() const override { return Reported(mInner.FreeSpace()); }
    std::uint64_t FreeSpace(const std::wstring& path) const override
    {
        return Reported(mInner.FreeSpace(path));
    }
    glo::SmartPtr_t<dsk::Media_t> MediaPointer(const std::wstring& path, bool readOnly,
                                               const std::wstring& text,
                                               const thr::CancelRequested_t& cancel) const override
    {
        // Throws in place of returning a pointer, so the caller gets no media object to test for
        // null.
        Check(Operation_t::eMediaPointer, path);
        return mInner.MediaPointer(path, readOnly, text, cancel);
    }
    glo::Time_t ModificationDate(const std::wstring& path) const override
    {
        return mInner.ModificationDate(path);
    }
    bool ModificationDate(const std::wstring& path, const glo::Time_t& time) const override
    {
        return mInner.ModificationDate(path, time);
    }
    glo::Time_t CreationDate(const std::wstring& path) const override
    {
        return mInner.CreationDate(path);
    }
    bool CreationDate(const std::wstring& path, const glo::Time_t& time) const override
    {
        return mInner.CreationDate(path, time);
    }
    void ReceiveFile(const std::wstring& devicePath, const std::wstring& localPath,
                     XferProgress_t& progress, thr::CancelRequested_t& cancel) const override
    {
        // The error names the path on the device, not the local one, and nothing has been written
        // to localPath by then.
        Check(Operation_t::eReceiveFile, devicePath);
        mInner.ReceiveFile(devicePath, localPath, progress, cancel);
    }
    void ReceiveFileIfNeeded(const std::wstring& path, XferProgress_t& progress,
                             thr::CancelRequested_t& cancel) const override
    {
        // Not subject to eReceiveFile: if the inner interface calls its own ReceiveFile from here,
        // that call does not come back through this class.
        mInner.ReceiveFileIfNeeded(path, progress, cancel);
    }
    void RecursiveFindFiles(const std::wstring& pattern,
                            std::vector<std::wstring>& found) const override
    {
        mInner.RecursiveFindFiles(pattern, found);
    }
    void RecursiveFindFiles(const std::wstring& pattern, const thr::CancelRequested_t& cancel,
                            std::vector<std::wstring>& found) const override
    {
        mInner.RecursiveFindFiles(pattern, cancel, found);
    }
    std::wstring RelativePath(const std::wstring& absolute) const override
    {
        return mInner.RelativePath(absolute);
    }
    void RemoveFile(const std::wstring& path) const override
    {
        Check(Operation_t::eRemoveFile, path);
        mInner.RemoveFile(path);
    }
    void RemoveFolderAndContents(const std::wstring& path) const override
    {
        Check(Operation_t::eRemoveFolderAndContents, path);
        mInner.RemoveFolderAndContents(path);
    }
    void SendFile(fil::File_t& source, const std::wstring& path, XferProgress_t& progress,
                  thr::CancelRequested_t& cancel) const override
    {
        // The source has not been read and no progress reported when this throws.
        Check(Operation_t::eSendFile, path);
        mInner.SendFile(source, path, progress, cancel);
    }
    glo::SmartPtr_t<fil::FileIntf_t> OpenReadOnlyFile(const std::wstring& path) const override
    {
        return mInner.OpenReadOnlyFile(path);
    }
    win::Descriptor_t OpenFileForReading(const std::wstring& path, XferProgress_t& progress,
                                         thr::CancelRequested_t& cancel) const override
    {
        return mInner.OpenFileForReading(path, progress, cancel);
    }

private:
    // Returns quietly when the operation has no fault, otherwise always throws. The path is used
    // only for the write-protected text, in the absolute form the inner interface gives it.
    void Check(Operation_t operation, const std::wstring& path) const
    {
        const auto fault = mFaults.find(operation);
        if (fault == mFaults.end())
            return;
        // A fault other than eWriteProtected falls through to the communications error below, so a
        // new Fault_t value needs its own branch here.
        if (fault->second == Fault_t::eWriteProtected)
            throw WriteProtectedError(__FILE__, __LINE__, mInner.AbsolutePath(path),
                                      mInner.DisplayName());
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    }
    // Tests whether a size was set, not whether it is nonzero: SetFreeSpace(0) reports a full
    // device, while without a call the inner figure stands.
    std::uint64_t Reported(std::uint64_t bytes) const { return mFreeSpace ? *mFreeSpace : bytes; }

    // Held by reference, so the inner interface must outlive this object.
    const DeviceXferIntf_t& mInner;
    // An operation missing from the map works normally.
    std::map<Operation_t, Fault_t> mFaults;
    // Empty until SetFreeSpace is called; there is no way back to the inner figure afterwards.
    std::optional<std::uint64_t> mFreeSpace;
};
} // namespace odx::test
