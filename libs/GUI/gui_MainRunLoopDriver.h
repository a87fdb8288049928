#pragma once
// Drives the main thread's run loop (thr::RunLoop_t::Main) from Qt's event loop: messages
// and timers of the main loop are served by the running Qt loop, modal boxes included.
// Made on the main thread after the QApplication, one at a time; it hands the wake hook
// back when it is destroyed.

#include <memory>

namespace gui
{
class MainRunLoopDriverImpl_t;

class MainRunLoopDriver_t
{
public:
    MainRunLoopDriver_t();
    ~MainRunLoopDriver_t();
    MainRunLoopDriver_t(const MainRunLoopDriver_t&) = delete;
    MainRunLoopDriver_t& operator=(const MainRunLoopDriver_t&) = delete;

private:
    std::unique_ptr<MainRunLoopDriverImpl_t> mImpl;
};
} // namespace gui
