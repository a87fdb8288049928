#pragma once
// The POI file builder: lists the source files of a folder, builds the POI file from them on
// its worker thread, and reports to its client (OpfFileBuilderBridge_t) on the thread that
// owns it. Two families: the builder (owner) and its worker, each as interface, object,
// proxy and reference; operations from 4 in alphabetical order, the registration last.

#include "POI/poi_FileInfo.h"
#include "POI/poi_OpfBuild.h"
#include "POI/poi_OpfFile.h"
#include "POI/poi_OpfFileBuilderBridge.h"
#include "THR/thr_Interface.h"
#include "THR/thr_LocalReference.h"
#include "THR/thr_Object.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_ProgressReporter.h"
#include "THR/thr_Proxy.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace poi
{
class OpfFileBuilderWorkerIntf_t;

class OpfFileBuilderIntf_t : public thr::Interface_t
{
public:
    enum Operation_t : thr::Function_t
    {
        eBuildCancelled = 4,
        eBuildFailed,
        eBuildSucceeded,
        eProgressMessage,
        eRegisterpoiOpfFileBuilderWorker
    };

    // The worker's answers to Build: exactly one per build.
    virtual void BuildCancelled() = 0;
    virtual void BuildFailed(const std::wstring& message) = 0;
    virtual void BuildSucceeded(const BuildResult_t& result) = 0;
    // What the build is doing, shown with the next percent report.
    virtual void ProgressMessage(const std::wstring& message) = 0;
    // Synchronous: the worker waits until its owner holds it.
    virtual void
    RegisterpoiOpfFileBuilderWorker(glo::SmartPtr_t<OpfFileBuilderWorkerIntf_t>& worker) = 0;
};

class OpfFileBuilderWorkerIntf_t : public thr::Interface_t
{
public:
    enum Operation_t : thr::Function_t
    {
        eBuild = 4
    };

    // Builds into the file at path (see BuildOpfFile); answered by the owner's BuildCancelled,
    // BuildFailed or BuildSucceeded.
    virtual void Build(const std::vector<FileInfo_t>& files, const std::wstring& path,
                       const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) = 0;
};

// The owner, on the thread whose run loop delivers the client's callbacks.
class OpfFileBuilder_t : public OpfFileBuilderIntf_t, public thr::Object_t
{
public:
    // The client must outlive the builder.
    explicit OpfFileBuilder_t(OpfFileBuilderBridge_t& client);
    ~OpfFileBuilder_t() override;

    // Replaces the list by the source files of the path (ListSourceFiles), each with the
    // alert settings its name gives; when any was found, stores the path in the Directory
    // setting. The entries it cannot name are among the sources a build leaves out.
    void InitializeOpfFile(const std::wstring& path);
    // The listed files, for the caller to walk and edit; positions stay valid until the next
    // InitializeOpfFile.
    std::list<FileInfo_t>& Files() { return mFiles; }

    // Starts a build of the listed files into a new temporary file ("opf<pid>.opf" in the
    // application's temporary folder), starting the worker thread on first use. The build
    // ends with exactly one of the client's CreateOpfSucceeded, CreateOpfFailed and Cancelled;
    // with no file listed it fails at once when the source is gone, or when the listing left
    // out every entry (each named with its reason). Does nothing while a build runs.
    void CreateOpfFile();
    // While a build runs: the first call asks it to stop (it ends with Cancelled), the second
    // reports Cancelled at once and the build's own end reports nothing. Otherwise nothing.
    void CancelRequest();
    bool IsBuilding() const { return mState != eIdle; }

    // The file of the last successful build.
    const OpfFile_t& OpfFile() const { return mOpfFile; }

    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override;

    void BuildCancelled() override;
    void BuildFailed(const std::wstring& message) override;
    void BuildSucceeded(const BuildResult_t& result) override;
    void ProgressMessage(const std::wstring& message) override { mMessage = message; }
    void
    RegisterpoiOpfFileBuilderWorker(glo::SmartPtr_t<OpfFileBuilderWorkerIntf_t>& worker) override
    {
        mWorker = worker;
    }

    // The progress's reports: to the client while the build is reported.
    void ProgressReport(BuildPhase_t phase, int percent);

private:
    enum State_t
    {
        eIdle,
        eBuilding,
        eCancelling,    // asked to stop
        eCancelReported // Cancelled already told; the build's end stays silent
    };

    void InitWorker();
    // Why a build of no listed file cannot start, in the words of its failure: the source is
    // gone, or every source it named was left out; empty otherwise.
    std::wstring WhyNothingListed() const;
    // Ends the build; true when its end is to be reported.
    bool EndBuild();

    OpfFileBuilderBridge_t& mClient;
    // The folder or file last listed.
    std::wstring mSource;
    std::list<FileInfo_t> mFiles;
    // ListSourceFiles' lines for the entries it could not name.
    std::vector<std::wstring> mNotListed;
    OpfFile_t mOpfFile;
    State_t mState = eIdle;
    glo::SmartPtr_t<win::SmartTempFile_t> mBuildFile;
    std::wstring mMessage;
    glo::Optional_t<BuildPhase_t> mReportedPhase;
    std::unique_ptr<thr::PhasedProgress_t<BuildPhase_t>> mProgress;
    glo::SmartPtr_t<thr::ProgressReporterIntf_t> mReporter;
    glo::SmartPtr_t<OpfFileBuilderWorkerIntf_t> mWorker;
};

class OpfFileBuilderProxy_t : public OpfFileBuilderIntf_t, public thr::Proxy_t
{
public:
    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override { PopOffStack(stack); }

    void BuildCancelled() override;
    void BuildFailed(const std::wstring& message) override;
    void BuildSucceeded(const BuildResult_t& result) override;
    void ProgressMessage(const std::wstring& message) override;
    void
    RegisterpoiOpfFileBuilderWorker(glo::SmartPtr_t<OpfFileBuilderWorkerIntf_t>& worker) override;
};

class OpfFileBuilderRef_t : public thr::LocalReference_t
{
public:
    explicit OpfFileBuilderRef_t(OpfFileBuilder_t& builder)
        : thr::LocalReference_t(builder), mBuilder(builder)
    {
    }

    void Call(const thr::Function_t& function, thr::Stack_t& stack) override;
    std::string Name() const override { return "poi::OpfFileBuilderRef_t"; }

private:
    OpfFileBuilder_t& mBuilder;
};

// The worker, on its own thread, holding a proxy of its owner.
class OpfFileBuilderWorker_t : public OpfFileBuilderWorkerIntf_t, public thr::Object_t
{
public:
    explicit OpfFileBuilderWorker_t(const glo::SmartPtr_t<OpfFileBuilderIntf_t>& owner);

    static void StartThread(const OpfFileBuilderIntf_t& owner);
    static void ThreadEntryPoint(thr::Stack_t& stack);

    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override;

    void Build(const std::vector<FileInfo_t>& files, const std::wstring& path,
               const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) override;

private:
    glo::SmartPtr_t<OpfFileBuilderIntf_t> mOwner;
};

class OpfFileBuilderWorkerProxy_t : public OpfFileBuilderWorkerIntf_t, public thr::Proxy_t
{
public:
    void Cancel() override { RequestCancel(); }
    void Push(thr::Stack_t& stack) const override { PushOnStack(stack); }
    void Pop(thr::Stack_t& stack) override { PopOffStack(stack); }

    void Build(const std::vector<FileInfo_t>& files, const std::wstring& path,
               const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter) override;
};

class OpfFileBuilderWorkerRef_t : public thr::LocalReference_t
{
public:
    explicit OpfFileBuilderWorkerRef_t(OpfFileBuilderWorker_t& worker)
        : thr::LocalReference_t(worker), mWorker(worker)
    {
    }

    void Call(const thr::Function_t& function, thr::Stack_t& stack) override;
    std::string Name() const override { return "poi::OpfFileBuilderWorkerRef_t"; }

private:
    OpfFileBuilderWorker_t& mWorker;
};

// A file record and a build's result travel field by field.
thr::Stack_t& operator<<(thr::Stack_t& stack, const FileInfo_t& info);
thr::Stack_t& operator>>(thr::Stack_t& stack, FileInfo_t& info);
thr::Stack_t& operator<<(thr::Stack_t& stack, const BuildResult_t& result);
thr::Stack_t& operator>>(thr::Stack_t& stack, BuildResult_t& result);
} // namespace poi
