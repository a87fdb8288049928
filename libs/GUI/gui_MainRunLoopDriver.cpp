#include "GUI/gui_MainRunLoopDriver.h"

#include "THR/thr_RunLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

namespace gui
{
class MainRunLoopDriverImpl_t : public QObject
{
public:
    MainRunLoopDriverImpl_t()
    {
        mTimer.setSingleShot(true);
        QObject::connect(&mTimer, &QTimer::timeout, this, [this] { Serve(); });
    }

    // Any thread: plans one pass of Serve on the Qt thread; passes already planned suffice.
    void Wake()
    {
        if (!mPlanned.exchange(true))
            QMetaObject::invokeMethod(
                this, [this] { Serve(); }, Qt::QueuedConnection);
    }

private:
    void Serve()
    {
        mPlanned = false;
        const auto& loop = thr::RunLoop_t::Main();
        loop->ServePending();
        if (const auto due = loop->NextTimerDue())
        {
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(*due - thr::RunLoop_t::Clock_t::now());
            mTimer.start(static_cast<int>(std::clamp<long long>(wait.count(), 0, scMaxWaitMs)));
        }
        else
            mTimer.stop();
    }

    // The longest single wait; a later timer is planned again when it ends.
    static constexpr long long scMaxWaitMs = 60 * 60 * 1000;

    QTimer mTimer;
    std::atomic<bool> mPlanned{false};
};

namespace
{
std::mutex gDriverLock;
MainRunLoopDriverImpl_t* gDriver = nullptr;

void WakeDriver()
{
    std::lock_guard lock(gDriverLock);
    if (gDriver)
        gDriver->Wake();
}
} // namespace

MainRunLoopDriver_t::MainRunLoopDriver_t() : mImpl(std::make_unique<MainRunLoopDriverImpl_t>())
{
    {
        std::lock_guard lock(gDriverLock);
        gDriver = mImpl.get();
    }
    thr::RunLoop_t::SetMainWakeHook(&WakeDriver);
    // Serves what was queued before the driver came.
    mImpl->Wake();
}

MainRunLoopDriver_t::~MainRunLoopDriver_t()
{
    thr::RunLoop_t::SetMainWakeHook(nullptr);
    std::lock_guard lock(gDriverLock);
    gDriver = nullptr;
}
} // namespace gui
