#include "POI/poi_OpfFileSender.h"

#include "FIL/fil_File.h"
#include "GLO/glo_Assert.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_FileLocationIntf.h"
#include "ODX/odx_Identifiers.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_ProxyOrveltMassStorageFinder.h"
#include "ODX/odx_RemovableMedia.h"
#include "POI/poi_Exception.h"
#include "POI/poi_OpfFormat.h"
#include "THR/thr_ProgressReporterAdapter.h"
#include "THR/thr_RunLoop.h"
#include "THR/thr_Thread.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_ResourceString.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace poi
{
namespace
{
const std::wstring gcTable = L"POI";
const std::wstring gcPoiFolder = L"Orvelt/POI";
const std::wstring gcDefaultName = L"poi";
const std::wstring gcExtension = L"opf";

std::wstring Localized(const std::wstring& text)
{
    return win::WResourceString_t(win::ResourceId_t(text, gcTable), __FILE__, __LINE__).Str();
}

std::wstring Localized(const std::wstring& text, const std::vector<std::wstring>& values)
{
    return win::WResourceString_t(win::ResourceId_t(text, gcTable), __FILE__, __LINE__)
        .Replace(values, __FILE__, __LINE__);
}

// Reports of the progress the worker drives, handed to the sender.
class XferProgress_t : public thr::PhasedProgress_t<thr::TransferPhase_t>
{
public:
    explicit XferProgress_t(OpfFileSender_t& sender) : mSender(sender) {}

    void Update() const override
    {
        mSender.ProgressReport(Phase(), static_cast<int>(ExactPercentComplete()));
    }

private:
    OpfFileSender_t& mSender;
};

std::wstring PhaseText(thr::TransferPhase_t phase)
{
    switch (phase)
    {
    case thr::TransferPhase_t::eFileCopy:
        return Localized(L"Copying the POI file...");
    case thr::TransferPhase_t::eFinalizing:
        return Localized(L"Removing custom POI files...");
    default:
        return std::wstring();
    }
}

// The reason of a failure, or the text given when it has none.
std::wstring Worded(const glo::Exception_t& error, const std::wstring& fallback)
{
    return error.Reason().empty() ? Localized(fallback) : error.Reason();
}

std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The path spelled as the disk spells it, as far as it exists.
std::wstring DiskSpelling(const std::wstring& path)
{
    try
    {
        return win::GetFilenameOnDisk(path);
    }
    catch (const win::FileNotFound_t&)
    {
    }
    const std::wstring folder = FolderOf(path);
    if (folder.empty() || folder == path)
        return path;
    return DiskSpelling(folder) + path.substr(folder.size());
}

// The root of a mounted volume, plain or described; empty for other devices, a described
// device folder kept on disk among them, and while a card's root is unknown.
std::wstring VolumeRoot(odx::Device_t& device)
{
    if (const auto* card = dynamic_cast<const odx::RemovableMedia_t*>(&device))
        return card->VolumePrefix();
    const auto* described = dynamic_cast<const odx::OrveltMassStorage_t*>(&device);
    if (described == nullptr)
        return std::wstring();
    const std::wstring root = described->VolumePrefix();
    const std::wstring& kept = odx::ProxyDevicePath();
    return !kept.empty() && win::LiesInside(kept, root) ? std::wstring() : root;
}

// The refusal names the work: "... cannot be loaded onto %1$@ yet." or "... removed from".
odx::DeviceXferIntf_t& FileAccess(odx::Device_t& device, const wchar_t* refusal, std::uint16_t line)
{
    if (!device.SupportsFileIntf())
        throw Exception_t(__FILE__, line, Localized(refusal, {device.DisplayName()}));
    return device.GetFileXferIntf();
}

void SendToDevice(const std::wstring& temp, odx::Device_t& device, const std::wstring& name,
                  odx::XferProgress_t& progress, thr::CancelRequested_t& cancel)
{
    odx::DeviceXferIntf_t& xfer =
        FileAccess(device, L"Custom POI files cannot be loaded onto %1$@ yet.", __LINE__);
    const std::wstring location = CustomPoiLocation(device, name);
    if (const std::wstring root = VolumeRoot(device); !root.empty())
    {
        // Nothing is made on a volume that is gone.
        odx::CheckVolume(root);
        const std::wstring absolute = xfer.AbsolutePath(location);
        xfer.CreateDirectory(location);
        odx::CopyFile(temp, DiskSpelling(absolute), progress, cancel, root);
        return;
    }
    fil::File_t source(temp, fil::File_t::eRead, fil::File_t::eShareRead);
    const std::uint64_t size = source.Size();
    if (size >= odx::gcCopyLimit)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(size));
    xfer.SendFile(source, location, progress, cancel);
    if (cancel())
    {
        xfer.RemoveFile(location);
        throw glo::Terminate_t(__FILE__, __LINE__);
    }
}

// The folders custom POI files may be removed from, spelled as on the disk: the fixed one
// and the description's.
std::vector<std::wstring> PoiFolders(odx::Device_t& device, const odx::DeviceXferIntf_t& xfer)
{
    std::vector<std::wstring> folders = {DiskSpelling(xfer.AbsolutePath(gcPoiFolder))};
    const std::wstring described = device.GetFileLocationIntf().LocationForXfer(
        odx::gcCustomPOI, odx::gcOPF, gcPoiFolder, gcDefaultName, odx::XferDirection_t::eToDevice);
    if (!described.empty())
        folders.push_back(DiskSpelling(xfer.AbsolutePath(FolderOf(described))));
    return folders;
}

// The existing files that may be custom POI files, as absolute paths without repeats.
std::vector<std::wstring> Candidates(odx::Device_t& device, const odx::DeviceXferIntf_t& xfer)
{
    std::vector<std::wstring> found;
    device.GetFileLocationIntf().LocationsForXfer(odx::gcCustomPOI, odx::gcOPF, gcPoiFolder,
                                                  gcDefaultName, odx::XferDirection_t::eToDevice,
                                                  found);
    if (const auto* card = dynamic_cast<const odx::RemovableMedia_t*>(&device);
        card != nullptr && !card->VolumePrefix().empty())
    {
        const std::vector<std::wstring> fixed =
            card->LocationsForXfer(gcExtension, gcPoiFolder, gcDefaultName);
        found.insert(found.end(), fixed.begin(), fixed.end());
    }
    std::vector<std::wstring> candidates;
    for (const std::wstring& path : found)
    {
        // The default entry names a file that may not be there.
        if (!xfer.FileExists(path) || xfer.IsDirectory(path))
            continue;
        const std::wstring absolute = DiskSpelling(xfer.AbsolutePath(path));
        if (std::find(candidates.begin(), candidates.end(), absolute) == candidates.end())
            candidates.push_back(absolute);
    }
    return candidates;
}

bool MadeByUs(const std::wstring& path)
{
    try
    {
        return ReadOpfFile(path, true).mHeader.mCreator == gcOpfCreator;
    }
    catch (const glo::Exception_t&)
    {
        // Unreadable or foreign: not ours to delete.
        return false;
    }
}

// Removes the file when it is ours; the failure text, or empty.
std::wstring RemoveIfOurs(odx::DeviceXferIntf_t& xfer, const std::vector<std::wstring>& folders,
                          const std::wstring& path, odx::XferProgress_t& progress,
                          thr::CancelRequested_t& cancel)
{
    const bool inside =
        std::any_of(folders.begin(), folders.end(),
                    [&path](const std::wstring& folder) { return win::LiesInside(folder, path); });
    if (!inside)
        return Localized(L"%1$@ lies outside the device's POI folder and was not removed.", {path});
    xfer.ReceiveFileIfNeeded(path, progress, cancel);
    if (!MadeByUs(path))
        return std::wstring();
    try
    {
        xfer.RemoveFile(path);
    }
    catch (const glo::Exception_t& error)
    {
        // One line: each run of line breaks in the reason becomes a space.
        std::wstring failure = Localized(L"%1$@ could not be removed.", {path});
        bool gap = false;
        for (const wchar_t c : L"\n" + error.Reason())
        {
            if (c != L'\n')
                failure += c;
            else if (!gap)
                failure += L' ';
            gap = c == L'\n';
        }
        return failure;
    }
    return std::wstring();
}

// One line per file that stays although it is ours.
std::wstring RemoveFromDevice(odx::Device_t& device, odx::XferProgress_t& progress,
                              thr::CancelRequested_t& cancel)
{
    odx::DeviceXferIntf_t& xfer =
        FileAccess(device, L"Custom POI files cannot be removed from %1$@ yet.", __LINE__);
    // A volume that is gone has nothing removed: that is no success.
    if (const std::wstring root = VolumeRoot(device); !root.empty())
        odx::CheckVolume(root);
    const std::vector<std::wstring> folders = PoiFolders(device, xfer);
    const std::vector<std::wstring> candidates = Candidates(device, xfer);
    progress.Phase(thr::TransferPhase_t::eFinalizing,
                   static_cast<std::uint32_t>(candidates.size()));
    std::wstring failures;
    for (const std::wstring& path : candidates)
    {
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
        const std::wstring failure = RemoveIfOurs(xfer, folders, path, progress, cancel);
        if (!failure.empty())
            failures += (failures.empty() ? L"" : L"\n") + failure;
        progress.Increment(1);
    }
    return failures;
}

void PushDevice(thr::Stack_t& stack, const DevicePtr_t& device)
{
    // The reference travels with the message; the receiver takes it over.
    if (device.Get() != nullptr)
        device->AddRef();
    stack << device.Get();
}

DevicePtr_t PopDevice(thr::Stack_t& stack)
{
    odx::Device_t* raw = nullptr;
    stack >> raw;
    DevicePtr_t device(raw);
    if (raw != nullptr)
        raw->RemoveRef();
    return device;
}
} // namespace

OpfFileSender_t::OpfFileSender_t(OpfFileSenderBridge_t& client)
    : mClient(client), mProgress(std::make_unique<XferProgress_t>(*this)),
      mReporter(new thr::ProgressReporterAdapterRef_t<thr::TransferPhase_t>(*mProgress))
{
    AddReference(std::make_unique<OpfFileSenderRef_t>(*this));
}

// The worker goes with the last proxy: a running transfer stops at its next poll.
OpfFileSender_t::~OpfFileSender_t() = default;

bool OpfFileSender_t::Start(bool removal)
{
    if (mState == eIdle)
    {
        try
        {
            if (mWorker.Get() == nullptr)
            {
                OpfFileSenderWorker_t::StartThread(*this);
                // Other calls are served meanwhile, the registration among them.
                while (mWorker.Get() == nullptr)
                    thr::ProcessMessageWithInfiniteWait();
            }
            mReportedPhase.MakeUnknown();
            mState = eBusy;
            return true;
        }
        catch (const glo::Exception_t& error)
        {
            const std::wstring message = Worded(error, L"The POI file could not be transferred.");
            removal ? mClient.RemoveOpfFailed(message) : mClient.SendOpfFailed(message);
            return false;
        }
    }
    const std::wstring busy = Localized(L"Another transfer is still running.");
    removal ? mClient.RemoveOpfFailed(busy) : mClient.SendOpfFailed(busy);
    return false;
}

void OpfFileSender_t::SaveOpf(const std::wstring& temp, const std::wstring& base)
{
    if (!Start(false))
        return;
    mSaving = true;
    mWorker->Save(temp, base, mReporter);
}

void OpfFileSender_t::SendNamedOpf(const std::wstring& temp, const DevicePtr_t& device,
                                   const std::wstring& name)
{
    if (!Start(false))
        return;
    mSaving = false;
    mWorker->Send(temp, device, name, mReporter);
}

void OpfFileSender_t::RemoveOpf(const std::wstring&, const DevicePtr_t& device)
{
    if (!Start(true))
        return;
    mSaving = false;
    mWorker->Remove(device, mReporter);
}

void OpfFileSender_t::CancelRequest()
{
    if (mSaving)
        return;
    switch (mState)
    {
    case eBusy:
        mState = eCancelling;
        mWorker->Cancel();
        break;
    case eCancelling:
        mState = eCancelReported;
        mClient.Cancelled();
        break;
    default:
        break;
    }
}

void OpfFileSender_t::Pop(thr::Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

bool OpfFileSender_t::End()
{
    const State_t state = mState;
    mState = eIdle;
    mSaving = false;
    return state != eCancelReported;
}

void OpfFileSender_t::Cancelled()
{
    if (End())
        mClient.Cancelled();
}

void OpfFileSender_t::RemoveFailed(const std::wstring& message)
{
    if (End())
        mClient.RemoveOpfFailed(message);
}

void OpfFileSender_t::RemoveSucceeded()
{
    if (End())
        mClient.RemoveOpfSucceeded();
}

void OpfFileSender_t::SendFailed(const std::wstring& message)
{
    if (End())
        mClient.SendOpfFailed(message);
}

void OpfFileSender_t::SendSucceeded()
{
    if (End())
        mClient.SendOpfSucceeded();
}

void OpfFileSender_t::ProgressReport(thr::TransferPhase_t phase, int percent)
{
    if (mState != eBusy && mState != eCancelling)
        return;
    const std::wstring text = PhaseText(phase);
    if (!mReportedPhase.IsKnown() || mReportedPhase.Value() != phase)
    {
        mReportedPhase = phase;
        mClient.ProgressPhaseChange(text);
    }
    mClient.ProgressPercentChange(percent, text);
}

void OpfFileSenderProxy_t::Cancelled()
{
    thr::Stack_t stack;
    CallAsync(eCancelled, stack);
}

void OpfFileSenderProxy_t::RemoveFailed(const std::wstring& message)
{
    thr::Stack_t stack;
    stack << message;
    CallAsync(eRemoveFailed, stack);
}

void OpfFileSenderProxy_t::RemoveSucceeded()
{
    thr::Stack_t stack;
    CallAsync(eRemoveSucceeded, stack);
}

void OpfFileSenderProxy_t::SendFailed(const std::wstring& message)
{
    thr::Stack_t stack;
    stack << message;
    CallAsync(eSendFailed, stack);
}

void OpfFileSenderProxy_t::SendSucceeded()
{
    thr::Stack_t stack;
    CallAsync(eSendSucceeded, stack);
}

void OpfFileSenderProxy_t::RegisterpoiOpfFileSenderWorker(
    glo::SmartPtr_t<OpfFileSenderWorkerIntf_t>& worker)
{
    thr::Stack_t stack;
    stack << worker;
    CallSync(eRegisterpoiOpfFileSenderWorker, stack);
}

void OpfFileSenderRef_t::Call(const thr::Function_t& function, thr::Stack_t& stack)
{
    switch (function)
    {
    case OpfFileSenderIntf_t::eCancelled:
    case OpfFileSenderIntf_t::eRemoveSucceeded:
    case OpfFileSenderIntf_t::eSendSucceeded:
        RequireEmpty(stack, __FILE__, __LINE__);
        if (function == OpfFileSenderIntf_t::eCancelled)
            mSender.Cancelled();
        else if (function == OpfFileSenderIntf_t::eRemoveSucceeded)
            mSender.RemoveSucceeded();
        else
            mSender.SendSucceeded();
        break;
    case OpfFileSenderIntf_t::eRemoveFailed:
    case OpfFileSenderIntf_t::eSendFailed:
    {
        std::wstring message;
        stack >> message;
        RequireEmpty(stack, __FILE__, __LINE__);
        if (function == OpfFileSenderIntf_t::eRemoveFailed)
            mSender.RemoveFailed(message);
        else
            mSender.SendFailed(message);
        break;
    }
    case OpfFileSenderIntf_t::eRegisterpoiOpfFileSenderWorker:
    {
        glo::SmartPtr_t<OpfFileSenderWorkerIntf_t> worker(new OpfFileSenderWorkerProxy_t);
        stack >> worker;
        RequireEmpty(stack, __FILE__, __LINE__);
        mSender.RegisterpoiOpfFileSenderWorker(worker);
        break;
    }
    default:
        throw thr::Exception_t(__FILE__, __LINE__);
    }
}

OpfFileSenderWorker_t::OpfFileSenderWorker_t(const glo::SmartPtr_t<OpfFileSenderIntf_t>& owner)
    : mOwner(owner)
{
    AddReference(std::make_unique<OpfFileSenderWorkerRef_t>(*this));
}

void OpfFileSenderWorker_t::StartThread(const OpfFileSenderIntf_t& owner)
{
    thr::Stack_t stack;
    stack << owner;
    thr::StartThread(&ThreadEntryPoint, stack);
}

void OpfFileSenderWorker_t::ThreadEntryPoint(thr::Stack_t& stack)
{
    glo::SmartPtr_t<OpfFileSenderIntf_t> owner(new OpfFileSenderProxy_t);
    stack >> *owner;
    glo::SmartPtr_t<OpfFileSenderWorker_t> worker(new OpfFileSenderWorker_t(owner));
    glo::SmartPtr_t<OpfFileSenderWorkerIntf_t> registered(worker);
    owner->RegisterpoiOpfFileSenderWorker(registered);
    // Until the owner lets go of its last proxy.
    worker->RunLoop();
}

void OpfFileSenderWorker_t::Pop(thr::Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

void OpfFileSenderWorker_t::Remove(const DevicePtr_t& device,
                                   const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter)
{
    thr::ProgressReporterAdapterProxy_t<thr::TransferPhase_t> progress(reporter);
    const glo::AutoPtr<thr::CancelRequested_t> cancel = Functor().Clone();
    std::wstring failures;
    try
    {
        failures = RemoveFromDevice(*device, progress, *cancel);
    }
    catch (const glo::Terminate_t&)
    {
        mOwner->Cancelled();
        return;
    }
    catch (const glo::Exception_t& error)
    {
        mOwner->RemoveFailed(Worded(error, L"The custom POI files could not be removed."));
        return;
    }
    catch (const std::bad_alloc&)
    {
        mOwner->RemoveFailed(Localized(L"There is not enough memory to remove the POI files."));
        return;
    }
    if (failures.empty())
        mOwner->RemoveSucceeded();
    else
        mOwner->RemoveFailed(failures);
}

void OpfFileSenderWorker_t::Save(const std::wstring& temp, const std::wstring& base,
                                 const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter)
{
    thr::ProgressReporterAdapterProxy_t<thr::TransferPhase_t> progress(reporter);
    try
    {
        SavePoi(temp, base, Functor(), progress);
    }
    catch (const glo::Exception_t& error)
    {
        mOwner->SendFailed(Worded(error, L"The POI file could not be saved."));
        return;
    }
    catch (const std::bad_alloc&)
    {
        mOwner->SendFailed(Localized(L"There is not enough memory to save the POI file."));
        return;
    }
    mOwner->SendSucceeded();
}

void OpfFileSenderWorker_t::Send(const std::wstring& temp, const DevicePtr_t& device,
                                 const std::wstring& name,
                                 const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter)
{
    thr::ProgressReporterAdapterProxy_t<thr::TransferPhase_t> progress(reporter);
    const glo::AutoPtr<thr::CancelRequested_t> cancel = Functor().Clone();
    try
    {
        SendToDevice(temp, *device, name, progress, *cancel);
    }
    catch (const glo::Terminate_t&)
    {
        mOwner->Cancelled();
        return;
    }
    catch (const glo::Exception_t& error)
    {
        mOwner->SendFailed(Worded(error, L"The POI file could not be loaded onto the device."));
        return;
    }
    catch (const std::bad_alloc&)
    {
        mOwner->SendFailed(Localized(L"There is not enough memory to load the POI file."));
        return;
    }
    mOwner->SendSucceeded();
}

void OpfFileSenderWorkerProxy_t::Remove(
    const DevicePtr_t& device, const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter)
{
    thr::Stack_t stack;
    PushDevice(stack, device);
    stack << reporter;
    CallAsync(eRemove, stack);
}

void OpfFileSenderWorkerProxy_t::Save(const std::wstring& temp, const std::wstring& base,
                                      const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter)
{
    thr::Stack_t stack;
    stack << temp << base << reporter;
    CallAsync(eSave, stack);
}

void OpfFileSenderWorkerProxy_t::Send(const std::wstring& temp, const DevicePtr_t& device,
                                      const std::wstring& name,
                                      const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter)
{
    thr::Stack_t stack;
    stack << temp;
    PushDevice(stack, device);
    stack << name << reporter;
    CallAsync(eSend, stack);
}

void OpfFileSenderWorkerRef_t::Call(const thr::Function_t& function, thr::Stack_t& stack)
{
    glo::SmartPtr_t<thr::ProgressReporterIntf_t> reporter(new thr::ProgressReporterProxy_t);
    stack >> reporter;
    switch (function)
    {
    case OpfFileSenderWorkerIntf_t::eRemove:
    {
        const DevicePtr_t device = PopDevice(stack);
        RequireEmpty(stack, __FILE__, __LINE__);
        mWorker.Remove(device, reporter);
        break;
    }
    case OpfFileSenderWorkerIntf_t::eSave:
    {
        std::wstring base;
        std::wstring temp;
        stack >> base >> temp;
        RequireEmpty(stack, __FILE__, __LINE__);
        mWorker.Save(temp, base, reporter);
        break;
    }
    case OpfFileSenderWorkerIntf_t::eSend:
    {
        std::wstring name;
        stack >> name;
        const DevicePtr_t device = PopDevice(stack);
        std::wstring temp;
        stack >> temp;
        RequireEmpty(stack, __FILE__, __LINE__);
        mWorker.Send(temp, device, name, reporter);
        break;
    }
    default:
        throw thr::Exception_t(__FILE__, __LINE__);
    }
}

void SavePoi(const std::wstring& source, const std::wstring& base, const thr::CancelRequested_t&,
             odx::XferProgress_t& progress)
{
    const thr::CancelRequestedFunctor_t own(nullptr);
    odx::CopyFile(source, base + L"." + gcExtension, progress, own);
}

std::wstring CustomPoiLocation(odx::Device_t& device, const std::wstring& name)
{
    const odx::FileLocationIntf_t& locations = device.GetFileLocationIntf();
    const std::wstring location = locations.LocationForXfer(
        odx::gcCustomPOI, odx::gcOPF, gcPoiFolder, name, odx::XferDirection_t::eToDevice);
    if (!location.empty())
        return location;
    // A description without a usable entry (one leading off the volume is left out) names
    // no place; only a plain volume has the fixed one.
    if (dynamic_cast<const odx::OrveltXmlDevice_t*>(&device) != nullptr)
        throw Exception_t(
            __FILE__, __LINE__,
            Localized(L"%1$@ does not name a place for custom POI files.", {device.DisplayName()}));
    return gcPoiFolder + L"/" + name + L"." + gcExtension;
}

bool CheckIfFileExists(const std::wstring& path)
{
    return win::FileExists(path + L"." + gcExtension);
}

bool CheckIfFileExistsOnDevice(const std::wstring& name, const DevicePtr_t& device)
{
    if (device.Get() == nullptr || !device->SupportsFileIntf())
        return false;
    try
    {
        return device->GetFileXferIntf().FileExists(CustomPoiLocation(*device, name));
    }
    catch (const glo::Exception_t&)
    {
        // A location outside the device names no file on it.
        return false;
    }
}

namespace
{
// The count with the digits grouped as the user's locale groups them ("12,345", "12.345").
std::wstring CountText(std::uint32_t count)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !format)
        return std::to_wstring(count);
    icu::UnicodeString text;
    format->format(static_cast<int64_t>(count), text);
    std::wstring wide;
    for (int32_t i = 0; i < text.length();)
    {
        const UChar32 c = text.char32At(i);
        wide += static_cast<wchar_t>(c);
        i += U16_LENGTH(c);
    }
    return wide;
}
} // namespace

std::wstring GetSuccessStr(const DevicePtr_t& device, std::uint32_t count)
{
    return Localized(count == 1 ? L"Congratulations. You have successfully installed %1$@ Point of "
                                  L"Interest on your %2$@."
                                : L"Congratulations. You have successfully installed %1$@ Points "
                                  L"of Interest on your %2$@.",
                     {CountText(count), device->DisplayName()});
}

std::wstring GetSuccessStr(const std::wstring& folder, std::uint32_t count)
{
    return Localized(
        count == 1
            ? L"Congratulations. You have successfully saved %1$@ Point of Interest to %2$@."
            : L"Congratulations. You have successfully saved %1$@ Points of Interest to %2$@.",
        {CountText(count), folder});
}
} // namespace poi
