/*
 * Watches the kernel's mount table on a thread of its own and runs the callback on the main thread
 * after a change. The destructor wakes that thread through a pipe, which is the second descriptor
 * it polls.
 */
#include "ODX/linux/iom_VolumeNotifier.h"
#include "THR/thr_Perform.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace iom
{
namespace
{
const char* const gcMountInfoPath = "/proc/self/mountinfo";
}

// Shared with the blocks queued on the main thread, which may run after the notifier is gone;
// alive then keeps them from calling back.
struct VolumeNotifier_t::State_t
{
    std::function<void()> callback;
    // Main thread only.
    bool alive = true;
    // True while a block is queued, so a burst of changes leads to one callback.
    std::atomic<bool> pending = false;
};

VolumeNotifier_t::VolumeNotifier_t(std::function<void()> callback)
    : mState(std::make_shared<State_t>())
{
    mState->callback = std::move(callback);
    if (pipe2(mStop, O_CLOEXEC) != 0)
        return;
    mThread = std::thread([this] { Watch(); });
}

VolumeNotifier_t::~VolumeNotifier_t()
{
    mState->alive = false;
    if (mThread.joinable())
    {
        const char stop = 0;
        while (write(mStop[1], &stop, 1) < 0 && errno == EINTR)
            ;
        // The pipe is closed only after the join, since Watch polls it until it ends.
        mThread.join();
    }
    for (const int fd : mStop)
        if (fd >= 0)
            close(fd);
}

void VolumeNotifier_t::Watch()
{
    const int table = open(gcMountInfoPath, O_RDONLY | O_CLOEXEC);
    if (table < 0)
        return;
    // The kernel signals a changed mount table with POLLPRI and POLLERR; POLLERR is reported
    // without being asked for.
    pollfd fds[2] = {{table, POLLPRI, 0}, {mStop[0], POLLIN, 0}};
    for (;;)
    {
        if (poll(fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        // A stop, or a table that can no longer be watched (which poll would report at once,
        // for ever).
        if (fds[1].revents || (fds[0].revents & (POLLNVAL | POLLHUP)))
            break;
        if ((fds[0].revents & (POLLPRI | POLLERR)) && !mState->pending.exchange(true))
        {
            const std::shared_ptr<State_t> state = mState;
            thr::PerformBlockOnMainThread(
                [state]
                {
                    // Cleared before the callback, so a change that arrives while it runs queues
                    // another block.
                    state->pending = false;
                    if (state->alive)
                        state->callback();
                },
                false);
        }
    }
    close(table);
}
} // namespace iom
