#pragma once
// An X server of a test's own (Xvfb), for the rows that end the program by the end of its
// display. The test starts it and names it in the environment (DISPLAY, with the xcb platform
// chosen), so that a program the test starts then, a death test's run of the test program
// among them, shows its window there; that run of the test finds the server in the
// environment and takes it as it stands, to end it while the program runs.

#include <sys/types.h>

#include <string>

namespace app::test
{
class XServer_t
{
public:
    // In the test: starts Xvfb on a display number it picks, where the program is found on
    // the path; in a run started under it: the server named.
    XServer_t();
    // In the test: ends the server where it still runs, and gives the environment back.
    ~XServer_t();
    XServer_t(const XServer_t&) = delete;
    XServer_t& operator=(const XServer_t&) = delete;

    // Started here, by the test; not in a run started under it.
    bool Started() const { return mOwn; }
    // Why there is no server; empty where it runs.
    const std::string& WhyNot() const { return mWhyNot; }
    // The display's end: the server is ended (SIGTERM, whereupon it closes every connection).
    void End() const;

private:
    pid_t mPid = -1;
    bool mOwn = false;
    std::string mWhyNot;
    // What the environment held before.
    struct Saved_t
    {
        const char* name;
        bool set;
        std::string value;
    };
    Saved_t mSaved[3];
};
} // namespace app::test
