#pragma once
// Work that would hold the window up (reading every source of a folder, every folder of a
// device) runs on a thread of its own, and its end is handed back to the window's thread.

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace app
{
// Runs one piece of work at a time on its own thread. Once the work has returned, done runs
// on the thread of the receiver, which must outlive this object, unless the work was stopped
// or another one started meanwhile. The work touches nothing the receiver's thread uses, and
// may poll its stop to end early.
class Background_t
{
public:
    using Stop_t = std::function<bool()>;
    using Work_t = std::function<void(const Stop_t& stop)>;

    explicit Background_t(QObject& receiver) : mReceiver(receiver) {}
    // Stops the running work.
    ~Background_t();
    Background_t(const Background_t&) = delete;
    Background_t& operator=(const Background_t&) = delete;

    // Stops a running work first.
    void Start(Work_t work, std::function<void()> done);
    // Tells the running work to stop and waits for its end; its done is not run.
    void Stop();
    bool Running() const { return mRunning; }

private:
    QObject& mReceiver;
    std::thread mThread;
    std::shared_ptr<std::atomic<bool>> mStop;
    // Done is run only for the work started last.
    unsigned mGeneration = 0;
    bool mRunning = false;
};
} // namespace app
