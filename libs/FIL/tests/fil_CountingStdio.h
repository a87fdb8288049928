/*
 * Replaces the opener of fil::detail::OpenStdio for as long as a CountingStdio_t object lives.
 * Each stream opened that way passes its reads, seeks and close on to a real stream, which serves
 * as the cookie. The counter and the failure limit are static, so they are shared by all such
 * streams and start afresh with each opening.
 */
#pragma once
// A standard I/O opener for tests: opens the real file unbuffered through a cookie that
// counts the reads that reach the file and can fail reads from a given offset on.

#include "FIL/fil_Stdio.h"

#include <cstdio>
#include <limits>
#include <unistd.h>

class CountingStdio_t
{
public:
    CountingStdio_t() { fil::detail::SetStdioOpener(Open); }
    ~CountingStdio_t() { fil::detail::SetStdioOpener(nullptr); }
    CountingStdio_t(const CountingStdio_t&) = delete;
    CountingStdio_t& operator=(const CountingStdio_t&) = delete;

    static inline std::size_t sBytesRead = 0;
    static inline off64_t sFailFrom = std::numeric_limits<off64_t>::max();

private:
    static std::FILE* Open(const char* path, const char* mode)
    {
        std::FILE* real = std::fopen(path, mode);
        if (!real)
            return nullptr;
        sBytesRead = 0;
        sFailFrom = std::numeric_limits<off64_t>::max();
        const cookie_io_functions_t functions{Read, nullptr, Seek, Close};
        std::FILE* file = fopencookie(real, mode, functions);
        // Without a buffer, stdio does not read ahead, which would blur the count of bytes asked
        // for.
        std::setvbuf(file, nullptr, _IONBF, 0);
        return file;
    }
    static ssize_t Read(void* cookie, char* buffer, size_t size)
    {
        auto* real = static_cast<std::FILE*>(cookie);
        // Only the start of a read is compared, so one that begins below the limit may run past
        // it. The -1 sets the stream's error mark.
        if (ftello(real) >= sFailFrom)
            return -1;
        const std::size_t count = std::fread(buffer, 1, size, real);
        sBytesRead += count;
        return static_cast<ssize_t>(count);
    }
    static int Seek(void* cookie, off64_t* position, int whence)
    {
        auto* real = static_cast<std::FILE*>(cookie);
        // The cookie interface expects the resulting offset back through the position argument,
        // whatever whence was.
        if (fseeko(real, *position, whence) != 0)
            return -1;
        *position = ftello(real);
        return 0;
    }
    static int Close(void* cookie) { return std::fclose(static_cast<std::FILE*>(cookie)); }
};
