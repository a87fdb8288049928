#pragma once
// What the Source page looks for before the wizard goes on: whether the folder or file gives
// the build anything to load. It lists the sources as the build does (poi::ListSourceFiles)
// and reads them on the build's road up to the first point (poi::WhyNoPoint), on a thread of
// its own, so that a large folder of files without points never freezes the window.

#include "app_Background.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

namespace app
{
struct SourceCheck_t
{
    enum Finding_t
    {
        eHasPoint,
        eNoSourceFile, // neither a CSV or GPX file nor a folder holding one
        eNoPoint,      // no source gives a point
        eNoneListed    // every source, or a folder that may hold one, was left out unread
    };
    Finding_t mFinding = eHasPoint;
    // eNoPoint: why each source gives none, as the build words it when it leaves the source
    // out ("<file> is empty", "<file>:<line>: <reason>", ...), and the files it cannot name;
    // eNoneListed: the files and folders the listing left out, each with its reason.
    std::vector<std::wstring> mReasons;
    // eNoPoint: a source could not be used as a whole (left out by the listing, or not read
    // whole: poi::NoPoint_t::mUnreadable), as against sources read whole that hold no point.
    bool mUnreadable = false;
};

// Looks at the folder or file. Polls stop between reads and throws glo::Terminate_t once it
// answers true.
SourceCheck_t CheckSource(const std::wstring& path, const std::function<bool()>& stop);

// What the Source page tells the user about the path, naming it; empty for eHasPoint.
std::wstring SourceProblemText(const std::wstring& path, const SourceCheck_t& check);

// Runs one check at a time on its own thread; the finding is handed to done on the thread
// of the receiver, which must outlive this object.
class SourceChecker_t
{
public:
    using Done_t = std::function<void(const SourceCheck_t&)>;

    explicit SourceChecker_t(QObject& receiver) : mBackground(receiver) {}

    // Stops a running check first.
    void Start(const std::wstring& path, Done_t done);
    // The running check ends without handing its finding on.
    void Stop() { mBackground.Stop(); }
    bool Running() const { return mBackground.Running(); }

private:
    Background_t mBackground;
};
} // namespace app
