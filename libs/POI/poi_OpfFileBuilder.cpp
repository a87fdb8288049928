/*
 * Runs the build of a POI file on a worker thread and passes its course and its end on to the
 * client. CreateOpfFile makes the temporary file, starts the worker on first use and sends it the
 * files, the path and the progress reporter; the worker runs BuildOpfFile and sends back one
 * answer, which EndBuild lets through or silences according to mState. A call between the threads
 * is a function number with its arguments on a stack: the proxies push them, the references pop
 * them in reverse order and call the object.
 */
#include "POI/poi_OpfFileBuilder.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_ReportError.h"
#include "POI/poi_Localized.h"
#include "POI/poi_Registry.h"
#include "POI/poi_SourceFiles.h"
#include "THR/thr_ProgressReporterAdapter.h"
#include "THR/thr_RunLoop.h"
#include "THR/thr_Thread.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SpecialFolders.h"

#include <exception>
#include <filesystem>
#include <new>
#include <system_error>

namespace poi
{
namespace
{
// Sources named in the message of a build that has none it can load.
constexpr std::size_t gcMaxNamedNotListed = 10;

// Reports of the progress the worker drives, handed to the builder.
class BuildProgress_t : public thr::PhasedProgress_t<BuildPhase_t>
{
public:
    // The builder passes itself while its own members are still being initialised, so only the
    // reference is kept here and nothing is called on it.
    explicit BuildProgress_t(OpfFileBuilder_t& builder) : mBuilder(builder) {}

    void Update() const override
    {
        // The cast cuts a fraction off instead of rounding, so 99.7 is reported as 99 and 100
        // appears only when it is reached.
        mBuilder.ProgressReport(Phase(), static_cast<int>(ExactPercentComplete()));
    }

private:
    OpfFileBuilder_t& mBuilder;
};

std::wstring PhaseText(BuildPhase_t phase)
{
    switch (phase)
    {
    case BuildPhase_t::eReading:
        return Localized(L"Reading source files...");
    case BuildPhase_t::eWriting:
        return Localized(L"Writing POI file...");
    default:
        return std::wstring();
    }
}
} // namespace

// The reporter is built on *mProgress, so mProgress must stay declared before mReporter in the
// class: members are initialised in that order and destroyed in reverse.
OpfFileBuilder_t::OpfFileBuilder_t(OpfFileBuilderBridge_t& client)
    : mClient(client), mProgress(std::make_unique<BuildProgress_t>(*this)),
      mReporter(new thr::ProgressReporterAdapterRef_t<BuildPhase_t>(*mProgress))
{
    AddReference(std::make_unique<OpfFileBuilderRef_t>(*this));
}

// The worker goes with the last proxy: a running build stops at its next poll.
OpfFileBuilder_t::~OpfFileBuilder_t() = default;

void OpfFileBuilder_t::InitializeOpfFile(const std::wstring& path)
{
    // Kept even when the listing finds nothing, since WhyNothingListed later tests whether this
    // path still exists.
    mSource = path;
    mFiles.clear();
    SourceFiles_t sources = ListSourceFiles(path);
    for (const std::wstring& file : sources.mFiles)
        mFiles.push_back(FileInfoFromName(file));
    mNotListed = std::move(sources.mLeftOut);
    // A path that gave no file leaves the stored directory as it was.
    if (mFiles.empty())
        return;
    Registry().mDirectory.Set(path);
    Registry().mDirectory.Flush();
}

void OpfFileBuilder_t::CreateOpfFile()
{
    // A build whose cancel was already reported still counts as running: no new one starts until
    // the worker has answered.
    if (mState != eIdle)
        return;
    // The previous result goes before the new build has proved itself, so after a failed or
    // cancelled build OpfFile() is empty.
    mOpfFile.Clear();
    mMessage.clear();
    // Forgetting the phase makes the first report announce its phase, even if the last build ended
    // in the same one.
    mReportedPhase.MakeUnknown();
    // An empty list without a reason to give, such as one the caller emptied through Files(), goes
    // on to the worker, where BuildOpfFile throws for it and the answer is a failure.
    if (mFiles.empty())
    {
        if (const std::wstring why = WhyNothingListed(); !why.empty())
        {
            mClient.CreateOpfFailed(why);
            return;
        }
    }
    try
    {
        mBuildFile =
            glo::SmartPtr_t<win::SmartTempFile_t>(new win::SmartTempFile_t(L"opf", L".opf", 0));
        InitWorker();
    }
    catch (const win::PrivateFolderRefused_t& refused)
    {
        mBuildFile = glo::SmartPtr_t<win::SmartTempFile_t>();
        mClient.CreateOpfFailed(Localized(
            L"The POI file cannot be made: its temporary folder %1$@ cannot be used. %2$@",
            {refused.Path(), refused.Why()}));
        return;
    }
    catch (const glo::Exception_t& error)
    {
        mBuildFile = glo::SmartPtr_t<win::SmartTempFile_t>();
        mClient.CreateOpfFailed(win::CauseOf(error));
        return;
    }
    mState = eBuilding;
    // The worker gets the list as it is now, so later edits through Files() do not reach this
    // build. It gets only the path of the temporary file; mBuildFile must hold the file until the
    // answer comes.
    mWorker->Build(std::vector<FileInfo_t>(mFiles.begin(), mFiles.end()), mBuildFile->Path(),
                   mReporter);
}

std::wstring OpfFileBuilder_t::WhyNothingListed() const
{
    std::error_code error;
    // exists() returns false both for a missing path and for one it cannot examine; only the first
    // leaves the error code at 0, so a source that merely cannot be examined is not called gone.
    if (!mSource.empty() && !std::filesystem::exists(win::FsPath(mSource), error) &&
        error.value() == 0)
        return Localized(
            L"The source %1$@ is gone: it was moved, renamed or removed after it was chosen.",
            {mSource});
    if (mNotListed.empty())
        return std::wstring();
    std::wstring text = Localized(L"None of the sources can be loaded:");
    // With 13 entries left out, the text names the first 10 and ends with "and 3 more"; with
    // exactly 10 there is no such line.
    for (std::size_t i = 0; i < mNotListed.size() && i < gcMaxNamedNotListed; ++i)
        text += L"\n" + mNotListed[i];
    if (mNotListed.size() > gcMaxNamedNotListed)
        text += L"\n" + Localized(L"and %1$@ more",
                                  {LocalizedCount(mNotListed.size() - gcMaxNamedNotListed)});
    return text;
}

void OpfFileBuilder_t::CancelRequest()
{
    switch (mState)
    {
    case eBuilding:
        // From here even a success already on its way ends as Cancelled, because EndBuild goes by
        // this state and not by the answer.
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

// The object itself is only pushed; what the other side fills from a stack is a proxy.
void OpfFileBuilder_t::Pop(thr::Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

// The worker registers through a synchronous call that this thread has to serve. Waiting without
// processing messages would leave each thread waiting for the other.
void OpfFileBuilder_t::InitWorker()
{
    // The worker stays registered after a build, so later builds reuse its thread.
    if (mWorker.Get() != nullptr)
        return;
    OpfFileBuilderWorker_t::StartThread(*this);
    // Other calls are served meanwhile, the registration among them.
    while (mWorker.Get() == nullptr)
        thr::ProcessMessageWithInfiniteWait();
}

bool OpfFileBuilder_t::EndBuild()
{
    // The state returns to eIdle before the client hears of the end, so the client can start the
    // next build from within its callback.
    const State_t state = mState;
    mState = eIdle;
    if (state == eBuilding)
        return true;
    // Reached after a cancel request, whatever the worker answered: the file is dropped, and
    // Cancelled is told only if the second request has not told it already.
    mBuildFile = glo::SmartPtr_t<win::SmartTempFile_t>();
    if (state == eCancelling)
        mClient.Cancelled();
    return false;
}

void OpfFileBuilder_t::BuildCancelled()
{
    if (EndBuild())
    {
        mBuildFile = glo::SmartPtr_t<win::SmartTempFile_t>();
        mClient.Cancelled();
    }
}

void OpfFileBuilder_t::BuildFailed(const std::wstring& message)
{
    if (EndBuild())
    {
        mBuildFile = glo::SmartPtr_t<win::SmartTempFile_t>();
        mClient.CreateOpfFailed(message);
    }
}

void OpfFileBuilder_t::BuildSucceeded(const BuildResult_t& result)
{
    if (EndBuild())
    {
        BuildResult_t all = result;
        // The entries that the listing left out come before those of the build: two from the
        // listing and one from the build give three lines, the build's last.
        all.mLeftOut.insert(all.mLeftOut.begin(), mNotListed.begin(), mNotListed.end());
        // mOpfFile must take the file before mBuildFile lets it go, or the last holder would be
        // gone and the file removed.
        mOpfFile.Set(mBuildFile, all);
        mBuildFile = glo::SmartPtr_t<win::SmartTempFile_t>();
        mClient.CreateOpfSucceeded(result.mSoundsThatMayNotPlay);
    }
}

void OpfFileBuilder_t::ProgressReport(BuildPhase_t phase, int percent)
{
    // Once Cancelled has been reported, progress still arriving from the worker is dropped.
    if (mState != eBuilding && mState != eCancelling)
        return;
    // A phase is announced once, ahead of its first percentage.
    if (!mReportedPhase.IsKnown() || mReportedPhase.Value() != phase)
    {
        mReportedPhase = phase;
        mClient.ProgressPhaseChange(PhaseText(phase));
    }
    mClient.ProgressPercentChange(percent, mMessage);
}

void OpfFileBuilderProxy_t::BuildCancelled()
{
    thr::Stack_t stack;
    CallAsync(eBuildCancelled, stack);
}

void OpfFileBuilderProxy_t::BuildFailed(const std::wstring& message)
{
    thr::Stack_t stack;
    stack << message;
    CallAsync(eBuildFailed, stack);
}

void OpfFileBuilderProxy_t::BuildSucceeded(const BuildResult_t& result)
{
    thr::Stack_t stack;
    stack << result;
    CallAsync(eBuildSucceeded, stack);
}

void OpfFileBuilderProxy_t::ProgressMessage(const std::wstring& message)
{
    thr::Stack_t stack;
    stack << message;
    CallAsync(eProgressMessage, stack);
}

// The worker pushes itself and the owner's side receives a proxy in its place.
void OpfFileBuilderProxy_t::RegisterpoiOpfFileBuilderWorker(
    glo::SmartPtr_t<OpfFileBuilderWorkerIntf_t>& worker)
{
    thr::Stack_t stack;
    stack << worker;
    CallSync(eRegisterpoiOpfFileBuilderWorker, stack);
}

void OpfFileBuilderRef_t::Call(const thr::Function_t& function, thr::Stack_t& stack)
{
    switch (function)
    {
    case OpfFileBuilderIntf_t::eBuildCancelled:
        // Anything left on the stack would mean that the proxy and this reference disagree about
        // the arguments.
        RequireEmpty(stack, __FILE__, __LINE__);
        mBuilder.BuildCancelled();
        break;
    case OpfFileBuilderIntf_t::eBuildFailed:
    case OpfFileBuilderIntf_t::eProgressMessage:
    {
        std::wstring message;
        stack >> message;
        RequireEmpty(stack, __FILE__, __LINE__);
        if (function == OpfFileBuilderIntf_t::eBuildFailed)
            mBuilder.BuildFailed(message);
        else
            mBuilder.ProgressMessage(message);
        break;
    }
    case OpfFileBuilderIntf_t::eBuildSucceeded:
    {
        BuildResult_t result;
        stack >> result;
        RequireEmpty(stack, __FILE__, __LINE__);
        mBuilder.BuildSucceeded(result);
        break;
    }
    case OpfFileBuilderIntf_t::eRegisterpoiOpfFileBuilderWorker:
    {
        // The proxy has to exist before the pop, which fills it with the worker's identity.
        glo::SmartPtr_t<OpfFileBuilderWorkerIntf_t> worker(new OpfFileBuilderWorkerProxy_t);
        stack >> worker;
        RequireEmpty(stack, __FILE__, __LINE__);
        mBuilder.RegisterpoiOpfFileBuilderWorker(worker);
        break;
    }
    default:
        throw thr::Exception_t(__FILE__, __LINE__);
    }
}

OpfFileBuilderWorker_t::OpfFileBuilderWorker_t(const glo::SmartPtr_t<OpfFileBuilderIntf_t>& owner)
    : mOwner(owner)
{
    AddReference(std::make_unique<OpfFileBuilderWorkerRef_t>(*this));
}

void OpfFileBuilderWorker_t::StartThread(const OpfFileBuilderIntf_t& owner)
{
    thr::Stack_t stack;
    stack << owner;
    thr::StartThread(&ThreadEntryPoint, stack);
}

void OpfFileBuilderWorker_t::ThreadEntryPoint(thr::Stack_t& stack)
{
    glo::SmartPtr_t<OpfFileBuilderIntf_t> owner(new OpfFileBuilderProxy_t);
    stack >> *owner;
    glo::SmartPtr_t<OpfFileBuilderWorker_t> worker(new OpfFileBuilderWorker_t(owner));
    // The registration takes a non-const reference to a pointer of the interface type, which the
    // pointer to the concrete worker cannot bind to.
    glo::SmartPtr_t<OpfFileBuilderWorkerIntf_t> registered(worker);
    owner->RegisterpoiOpfFileBuilderWorker(registered);
    // Until the owner lets go of its last proxy.
    worker->RunLoop();
}

void OpfFileBuilderWorker_t::Pop(thr::Stack_t&)
{
    glo::Assert_t(__FILE__, __LINE__);
}

// Each way out of BuildOpfFile is turned into one answer, since the owner stays in its building
// state until one arrives.
void OpfFileBuilderWorker_t::Build(const std::vector<FileInfo_t>& files, const std::wstring& path,
                                   const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter)
{
    thr::ProgressReporterAdapterProxy_t<BuildPhase_t> progress(reporter);
    BuildResult_t result;
    try
    {
        result =
            BuildOpfFile(files, path, progress, Functor(),
                         [this](const std::wstring& message) { mOwner->ProgressMessage(message); });
    }
    catch (const glo::Terminate_t&)
    {
        mOwner->BuildCancelled();
        return;
    }
    catch (const glo::Exception_t& error)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        const std::wstring cause = win::CauseOf(error);
        // An exception without a usable cause gets a general text, so the client is not handed an
        // empty reason.
        mOwner->BuildFailed(cause.empty() ? Localized(L"The POI file could not be made.") : cause);
        return;
    }
    catch (const std::bad_alloc&)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        mOwner->BuildFailed(Localized(L"There is not enough memory to make the POI file."));
        return;
    }
    // Whatever else ends the build is told too: the thread would drop it, and the wizard
    // would wait for an answer that never comes.
    catch (const std::exception& error)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        // what() may carry the bytes of a path that is not UTF-8.
        mOwner->BuildFailed(Localized(L"The POI file could not be made: %1$@",
                                      {win::PathForMessage(std::filesystem::path(error.what()))}));
        return;
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        mOwner->BuildFailed(Localized(L"The POI file could not be made."));
        return;
    }
    // Sent outside the try block, so that a failure in sending it cannot produce a second answer
    // through the handlers above.
    mOwner->BuildSucceeded(result);
}

void OpfFileBuilderWorkerProxy_t::Build(
    const std::vector<FileInfo_t>& files, const std::wstring& path,
    const glo::SmartPtr_t<thr::ProgressReporterIntf_t>& reporter)
{
    thr::Stack_t stack;
    stack << files << path << reporter;
    CallAsync(eBuild, stack);
}

void OpfFileBuilderWorkerRef_t::Call(const thr::Function_t& function, thr::Stack_t& stack)
{
    switch (function)
    {
    case OpfFileBuilderWorkerIntf_t::eBuild:
    {
        glo::SmartPtr_t<thr::ProgressReporterIntf_t> reporter(new thr::ProgressReporterProxy_t);
        std::wstring path;
        std::vector<FileInfo_t> files;
        // The reverse of the order in which OpfFileBuilderWorkerProxy_t::Build pushes: files,
        // path, reporter.
        stack >> reporter >> path >> files;
        RequireEmpty(stack, __FILE__, __LINE__);
        mWorker.Build(files, path, reporter);
        break;
    }
    default:
        throw thr::Exception_t(__FILE__, __LINE__);
    }
}

// The operator that pops must name the same fields in reverse: mPath is pushed first and popped
// last. A new field belongs in both, at mirrored places.
thr::Stack_t& operator<<(thr::Stack_t& stack, const FileInfo_t& info)
{
    return stack << info.mPath << info.mProximity << info.mIgnore << info.mAlertKind << info.mSpeed
                 << info.mDistance;
}

thr::Stack_t& operator>>(thr::Stack_t& stack, FileInfo_t& info)
{
    return stack >> info.mDistance >> info.mSpeed >> info.mAlertKind >> info.mIgnore >>
           info.mProximity >> info.mPath;
}

// A field missing here would not reach the owner, which sees only the popped copy of the result;
// the pop below mirrors this order.
thr::Stack_t& operator<<(thr::Stack_t& stack, const BuildResult_t& result)
{
    return stack << result.mPoints << result.mSoundsThatMayNotPlay << result.mLeftOut
                 << result.mCompanionsLeftOut << result.mLinesSkipped << result.mLinesSkippedCount;
}

thr::Stack_t& operator>>(thr::Stack_t& stack, BuildResult_t& result)
{
    return stack >> result.mLinesSkippedCount >> result.mLinesSkipped >>
           result.mCompanionsLeftOut >> result.mLeftOut >> result.mSoundsThatMayNotPlay >>
           result.mPoints;
}
} // namespace poi
