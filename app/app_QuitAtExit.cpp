#include "app_QuitAtExit.h"

#include "WIN/win_Thread.h"

#include <cstdlib>
#include <utility>

namespace app
{
namespace
{
// On the main thread only. Never destroyed: exit() may come to the road after the static
// objects made later than the road are gone.
std::function<void()>& Road()
{
    static auto* const road = new std::function<void()>();
    return *road;
}

void AtExit()
{
    // A worker's exit() ends the process as ever; the road runs once.
    if (!win::IsMainThread() || !Road())
        return;
    const std::function<void()> road = std::exchange(Road(), nullptr);
    road();
}
} // namespace

void QuitAtExitThrough(std::function<void()> quit)
{
    Road() = std::move(quit);
    ArmQuitAtExit();
}

void ArmQuitAtExit()
{
    // exit() runs its handlers in the reverse order of their registration, the destructors of
    // static objects among them: registered anew, the road comes before all that was made
    // before it. Each registration runs; all but the first to come find no road.
    if (Road())
        std::atexit(&AtExit);
}
} // namespace app
