#include "POI/poi_OpfFileSender.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "ODX/odx_CopyFile.h"
#include "POI/poi_Localized.h"
#include "THR/thr_ProgressReporterAdapter.h"
#include "THR/thr_RunLoop.h"
#include "THR/thr_Thread.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FsPath.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace poi
{
namespace
{
// Reports of the progress the worker drives, handed to the sender.
class SenderProgress_t : public thr::PhasedProgress_t<thr::TransferPhase_t>
{
public:
    explicit SenderProgress_t(OpfFileSender_t& sender) : mSender(sender) {}

    void Update() const override
    {
        mSender.ProgressReport(Phase(), static_cast<int>(ExactPercentComplete()));
    }

private:
    OpfFileSender_t& mSender;
};

std::wstring SendPhaseText(thr::TransferPhase_t phase)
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

// The last page has one title whatever the end: its text opens with what failed, then the
// cause after an empty line (a file operation's in the user's words).
std::wstring WordedFailure(const glo::Exception_t& error, const std::wstring& failed)
{
    const std::wstring cause = win::CauseOf(error);
    return cause.empty() ? Localized(failed) : Localized(failed) + L"\n\n" + cause;
}

// The text a road ends with when its work threw, called in the handler: the family's in the
// user's words, and one from outside it with what it says (its bytes read as UTF-8, any other
// byte shown by its value), so that no exception leaves the worker untold. The log is told
// too, with the reason and the line of the handler that caught it.
std::wstring CaughtFailure(int line, const std::wstring& failed, const std::wstring& noMemory)
{
    glo::ReportCaughtException(__FILE__, line);
    try
    {
        throw;
    }
    catch (const glo::Exception_t& error)
    {
        return WordedFailure(error, failed);
    }
    catch (const std::bad_alloc&)
    {
        return Localized(noMemory);
    }
    catch (const std::exception& error)
    {
        return Localized(failed) + L"\n\n" +
               win::PathForMessage(std::filesystem::path(error.what()));
    }
    catch (...)
    {
        return Localized(failed) + L"\n\n" + Localized(L"An unexpected error occurred.");
    }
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

// The listing travels as a copy of its own, which the receiver takes over: the folders it
// holds stay open until the removal's end.
void PushListing(thr::Stack_t& stack, const std::optional<PoiListing_t>& listing)
{
    stack << new std::optional<PoiListing_t>(listing);
}

std::optional<PoiListing_t> PopListing(thr::Stack_t& stack)
{
    std::optional<PoiListing_t>* raw = nullptr;
    stack >> raw;
    const std::unique_ptr<std::optional<PoiListing_t>> owned(raw);
    return owned ? std::move(*owned) : std::nullopt;
}
} // namespace

OpfFileSender_t::OpfFileSender_t(OpfFileSenderBridge_t& client)
    : mClient(client), mProgress(std::make_unique<SenderProgress_t>(*this)),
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
            mRemoving = removal;
            return true;
        }
        catch (const glo::Exception_t& error)
        {
            const std::wstring message =
                WordedFailure(error, L"The POI file could not be transferred.");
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

void OpfFileSender_t::RemoveOpf(const std::wstring&, const DevicePtr_t& device,
                                const std::optional<PoiListing_t>& listing)
{
    if (!Start(true))
        return;
    mSaving = false;
    mWorker->Remove(device, listing, mReporter);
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

void OpfFileSender_t::QuitRequest()
{
    odx::EndCopiesForQuit();
    if (mRemoving && mState == eBusy)
    {
        mState = eCancelling;
        mWorker->Cancel();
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
    mRemoving = false;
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
    const std::wstring text = SendPhaseText(phase);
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
                                   const std::optional<PoiListing_t>& listing,
                                   const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter)
{
    thr::ProgressReporterAdapterProxy_t<thr::TransferPhase_t> progress(reporter);
    const glo::AutoPtr<thr::CancelRequested_t> cancel = Functor().Clone();
    std::wstring failures;
    try
    {
        failures = RemoveOpfFiles(*device, progress, *cancel, listing);
    }
    catch (const glo::Terminate_t&)
    {
        mOwner->Cancelled();
        return;
    }
    catch (...)
    {
        mOwner->RemoveFailed(CaughtFailure(__LINE__, L"The custom POI files could not be removed.",
                                           L"There is not enough memory to remove the POI files."));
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
    catch (const glo::Terminate_t&)
    {
        // A quit took the copy back: the old file stands.
        mOwner->Cancelled();
        return;
    }
    catch (...)
    {
        mOwner->SendFailed(CaughtFailure(__LINE__, L"The POI file could not be saved.",
                                         L"There is not enough memory to save the POI file."));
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
        SendOpfFile(temp, *device, name, progress, *cancel);
    }
    catch (const glo::Terminate_t&)
    {
        mOwner->Cancelled();
        return;
    }
    catch (...)
    {
        mOwner->SendFailed(CaughtFailure(__LINE__,
                                         L"The POI file could not be loaded onto the device.",
                                         L"There is not enough memory to load the POI file."));
        return;
    }
    mOwner->SendSucceeded();
}

void OpfFileSenderWorkerProxy_t::Remove(
    const DevicePtr_t& device, const std::optional<PoiListing_t>& listing,
    const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter)
{
    thr::Stack_t stack;
    PushDevice(stack, device);
    PushListing(stack, listing);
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
        const std::optional<PoiListing_t> listing = PopListing(stack);
        const DevicePtr_t device = PopDevice(stack);
        RequireEmpty(stack, __FILE__, __LINE__);
        mWorker.Remove(device, listing, reporter);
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

} // namespace poi
