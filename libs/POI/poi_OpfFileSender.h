#pragma once
// The POI file sender: saves the built POI file into a folder, installs it on a device or
// removes the custom POI files from one (poi_OpfSend.h), on its worker thread, and reports to
// its client (OpfFileSenderBridge_t) on the thread that owns it. Two families as for the builder:
// the sender (owner) and its worker, each as interface, object, proxy and reference; operations
// from 4 in alphabetical order, the registration last.

#include "GLO/glo_SmartPtr.h"
#include "POI/poi_OpfFileSenderBridge.h"
#include "POI/poi_OpfSend.h"
#include "POI/poi_SuccessText.h"
#include "THR/thr_Interface.h"
#include "THR/thr_LocalReference.h"
#include "THR/thr_Object.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_ProgressReporter.h"
#include "THR/thr_Proxy.h"
#include "THR/thr_TransferPhase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace poi
{
class OpfFileSenderWorkerIntf_t;

class OpfFileSenderIntf_t : public thr::Interface_t
{
public:
    enum Operation_t : thr::Function_t
    {
        eCancelled = 4,
        eRemoveFailed,
        eRemoveSucceeded,
        eSendFailed,
        eSendSucceeded,
        eRegisterpoiOpfFileSenderWorker
    };

    // The worker's answers: exactly one per operation.
    virtual void Cancelled() = 0;
    virtual void RemoveFailed(const std::wstring& message) = 0;
    virtual void RemoveSucceeded() = 0;
    virtual void SendFailed(const std::wstring& message) = 0;
    virtual void SendSucceeded() = 0;
    // Synchronous: the worker waits until its owner holds it.
    virtual void
    RegisterpoiOpfFileSenderWorker(glo::SmartPtr_t<OpfFileSenderWorkerIntf_t>& worker) = 0;
};

class OpfFileSenderWorkerIntf_t : public thr::Interface_t
{
public:
    enum Operation_t : thr::Function_t
    {
        eRemove = 4,
        eSave,
        eSend
    };

    // Answered by the owner's RemoveFailed, RemoveSucceeded or Cancelled.
    virtual void Remove(const DevicePtr_t& device, const std::optional<PoiListing_t>& listing,
                        const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) = 0;
    // Answered by SendSucceeded, SendFailed or, where a quit took the copy back, Cancelled.
    virtual void Save(const std::wstring& temp, const std::wstring& base,
                      const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) = 0;
    // Answered by SendSucceeded, SendFailed or Cancelled.
    virtual void Send(const std::wstring& temp, const DevicePtr_t& device, const std::wstring& name,
                      const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) = 0;
};

// The owner, on the thread whose run loop delivers the client's callbacks.
class OpfFileSender_t : public OpfFileSenderIntf_t, public thr::Object_t
{
public:
    // The client must outlive the sender.
    explicit OpfFileSender_t(OpfFileSenderBridge_t& client);
    ~OpfFileSender_t() override;

    // Each starts the worker thread on first use and ends with exactly one callback; while an
    // operation runs, a new one fails at once with SendOpfFailed or RemoveOpfFailed.
    //
    // Copies the file to base + ".opf" (SavePoi): SendOpfSucceeded or SendOpfFailed.
    void SaveOpf(const std::wstring& temp, const std::wstring& base);
    // Installs the file as the device's custom POI file of that name (CustomPoiLocation):
    // SendOpfSucceeded, SendOpfFailed or Cancelled.
    void SendNamedOpf(const std::wstring& temp, const DevicePtr_t& device,
                      const std::wstring& name);
    // Deletes the device's custom POI files that this program made; others stay.
    // RemoveOpfSucceeded, RemoveOpfFailed with one line per file of ours that stays (or the
    // text of a failure that stopped the search), or Cancelled. The temporary file is not
    // used. Files go only from the folders listed (CustomPoiFiles), which the removal holds
    // until its end; with no listing given, from one the removal makes at its start
    // (RemoveOpfFiles).
    void RemoveOpf(const std::wstring& temp, const DevicePtr_t& device,
                   const std::optional<PoiListing_t>& listing = std::nullopt);
    // While a transfer to a device runs: the first call asks it to stop (it ends with
    // Cancelled unless it ends first), the second reports Cancelled at once and the
    // transfer's own end reports nothing. A save runs to its end. Otherwise nothing.
    void CancelRequest();
    // The program is to end: a copy beside the old file is taken back, one in place whose old
    // file is gone runs to its end (odx::EndCopiesForQuit), a transfer through a device's file
    // interface runs to its end, and a removal stops between files (as CancelRequest asks).
    // The running operation ends with its callback as ever, a copy taken back with Cancelled.
    void QuitRequest();
    bool IsBusy() const { return mState != eIdle; }

    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override;

    void Cancelled() override;
    void RemoveFailed(const std::wstring& message) override;
    void RemoveSucceeded() override;
    void SendFailed(const std::wstring& message) override;
    void SendSucceeded() override;
    void RegisterpoiOpfFileSenderWorker(glo::SmartPtr_t<OpfFileSenderWorkerIntf_t>& worker) override
    {
        mWorker = worker;
    }

    // The progress's reports: to the client while an operation runs.
    void ProgressReport(thr::TransferPhase_t phase, int percent);

private:
    enum State_t
    {
        eIdle,
        eBusy,
        eCancelling,    // asked to stop
        eCancelReported // Cancelled already told; the end stays silent
    };

    // Starts an operation; false (with the failure told) when it cannot start.
    bool Start(bool removal);
    // Ends the operation; true when its end is to be reported.
    bool End();

    OpfFileSenderBridge_t& mClient;
    State_t mState = eIdle;
    bool mSaving = false;
    bool mRemoving = false;
    glo::Optional_t<thr::TransferPhase_t> mReportedPhase;
    std::unique_ptr<thr::PhasedProgress_t<thr::TransferPhase_t>> mProgress;
    glo::SmartPtr_t<thr::ProgressReporterIntf_t> mReporter;
    glo::SmartPtr_t<OpfFileSenderWorkerIntf_t> mWorker;
};

class OpfFileSenderProxy_t : public OpfFileSenderIntf_t, public thr::Proxy_t
{
public:
    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override { PopOffStack(stack); }

    void Cancelled() override;
    void RemoveFailed(const std::wstring& message) override;
    void RemoveSucceeded() override;
    void SendFailed(const std::wstring& message) override;
    void SendSucceeded() override;
    void
    RegisterpoiOpfFileSenderWorker(glo::SmartPtr_t<OpfFileSenderWorkerIntf_t>& worker) override;
};

class OpfFileSenderRef_t : public thr::LocalReference_t
{
public:
    explicit OpfFileSenderRef_t(OpfFileSender_t& sender)
        : thr::LocalReference_t(sender), mSender(sender)
    {
    }

    void Call(const thr::Function_t& function, thr::Stack_t& stack) override;
    std::string Name() const override { return "poi::OpfFileSenderRef_t"; }

private:
    OpfFileSender_t& mSender;
};

// The worker, on its own thread, holding a proxy of its owner.
class OpfFileSenderWorker_t : public OpfFileSenderWorkerIntf_t, public thr::Object_t
{
public:
    explicit OpfFileSenderWorker_t(const glo::SmartPtr_t<OpfFileSenderIntf_t>& owner);

    static void StartThread(const OpfFileSenderIntf_t& owner);
    static void ThreadEntryPoint(thr::Stack_t& stack);

    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override;

    void Remove(const DevicePtr_t& device, const std::optional<PoiListing_t>& listing,
                const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) override;
    void Save(const std::wstring& temp, const std::wstring& base,
              const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) override;
    void Send(const std::wstring& temp, const DevicePtr_t& device, const std::wstring& name,
              const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) override;

private:
    glo::SmartPtr_t<OpfFileSenderIntf_t> mOwner;
};

class OpfFileSenderWorkerProxy_t : public OpfFileSenderWorkerIntf_t, public thr::Proxy_t
{
public:
    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override { PopOffStack(stack); }

    void Remove(const DevicePtr_t& device, const std::optional<PoiListing_t>& listing,
                const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) override;
    void Save(const std::wstring& temp, const std::wstring& base,
              const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) override;
    void Send(const std::wstring& temp, const DevicePtr_t& device, const std::wstring& name,
              const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) override;
};

class OpfFileSenderWorkerRef_t : public thr::LocalReference_t
{
public:
    explicit OpfFileSenderWorkerRef_t(OpfFileSenderWorker_t& worker)
        : thr::LocalReference_t(worker), mWorker(worker)
    {
    }

    void Call(const thr::Function_t& function, thr::Stack_t& stack) override;
    std::string Name() const override { return "poi::OpfFileSenderWorkerRef_t"; }

private:
    OpfFileSenderWorker_t& mWorker;
};

} // namespace poi
