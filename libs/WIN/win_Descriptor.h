#pragma once
// An open file descriptor, closed when it goes.

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace win
{
class Descriptor_t
{
public:
    Descriptor_t() = default;
    explicit Descriptor_t(int fd) : mFd(fd) {}
    Descriptor_t(Descriptor_t&& other) noexcept : mFd(other.Release()) {}
    Descriptor_t& operator=(Descriptor_t&& other) noexcept
    {
        if (this != &other)
        {
            Close();
            mFd = other.Release();
        }
        return *this;
    }
    Descriptor_t(const Descriptor_t&) = delete;
    Descriptor_t& operator=(const Descriptor_t&) = delete;
    ~Descriptor_t() { Close(); }

    // -1 when none is held.
    int Get() const { return mFd; }
    // Hands the descriptor over: the caller closes it.
    int Release() { return std::exchange(mFd, -1); }
    // Closes now: 0, or the errno value of a failed close.
    int Close()
    {
        if (mFd < 0)
            return 0;
        const int result = ::close(mFd) == 0 ? 0 : errno;
        mFd = -1;
        return result;
    }

private:
    int mFd = -1;
};
} // namespace win
