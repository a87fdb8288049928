/*
 * The worker thread polls an atomic stop flag and queues its end to the receiver's event loop,
 * where the run state is checked.
 */
#include "app_Background.h"

#include <QMetaObject>

#include <utility>

namespace app
{
Background_t::~Background_t()
{
    Stop();
}

void Background_t::Start(Work_t work, std::function<void()> done)
{
    Stop();
    mStop = std::make_shared<std::atomic<bool>>(false);
    mRunning = true;
    const unsigned generation = ++mGeneration;
    mThread = std::thread(
        [this, work = std::move(work), done = std::move(done), stop = mStop, generation]
        {
            work([&stop] { return stop->load(); });
            QMetaObject::invokeMethod(
                &mReceiver,
                [this, done, generation]
                {
                    // A done queued before Stop still arrives: if work 2 has started since,
                    // mRunning is true again and only generation 1 != 2 drops it.
                    if (!mRunning || generation != mGeneration)
                        return;
                    mRunning = false;
                    done();
                },
                Qt::QueuedConnection);
        });
}

void Background_t::Stop()
{
    mRunning = false;
    if (mStop)
        mStop->store(true);
    // Start relies on this join, as assigning to a joinable std::thread terminates the program.
    if (mThread.joinable())
        mThread.join();
}
} // namespace app
