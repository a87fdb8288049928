#include "app_QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <utility>

namespace app
{
namespace
{
constexpr int gcSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler's only work: the signal's number into the pipe the main thread watches.
int gPipe[2] = {-1, -1};
std::atomic<int> gQuitSignal{0};
// Read by the handler: whether the window takes the signals, and whether one came before.
std::atomic<bool> gThrough{false};
std::atomic<bool> gSeen{false};
// On the main thread only.
std::function<void()>& QuitRoad()
{
    static std::function<void()> road;
    return road;
}

void OnSignal(int signal)
{
    const int saved = errno;
    // Before the window takes them, the second signal finds the default action.
    if (gSeen.exchange(true) && !gThrough)
    {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &number, 1);
    errno = saved;
}
} // namespace

void QuitOnSignals()
{
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier =
        new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     []
                     {
                         unsigned char number = 0;
                         while (::read(gPipe[0], &number, 1) == 1)
                             if (gQuitSignal == 0)
                                 gQuitSignal = number;
                         if (QuitRoad())
                         {
                             QuitRoad()();
                             return;
                         }
                         // Ends the loops of questions asked before the main loop runs too,
                         // where quit would do nothing.
                         QCoreApplication::exit(0);
                     });
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal the program was started to ignore (nohup's SIGHUP, SIGINT in a script's
    // background job) stays ignored.
    for (const int signal : gcSignals)
        if (struct sigaction before = {};
            ::sigaction(signal, nullptr, &before) != 0 || before.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
}

void QuitSignalsThrough(std::function<void()> quit)
{
    gThrough = static_cast<bool>(quit);
    QuitRoad() = std::move(quit);
}

int QuitSignal()
{
    return gQuitSignal;
}
} // namespace app
