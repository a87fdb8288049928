#pragma once
// One interface for random-access files: plain files, the paged read cache and the files of
// devices and map containers. Sizes and positions are 64-bit. Failures throw the fil family
// (fil_Exception.h).

#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>

namespace fil
{
class FileIntf_t : public glo::RefCounter_t, private glo::NonCopyable_t
{
public:
    // The standard I/O modes "rb", "wb", "ab", "r+b", "w+b" and "a+b", in this order.
    enum OpenFor_t : std::uint8_t
    {
        eRead = 0,         // an existing file, from position 0
        eWrite = 1,        // created or truncated
        eAppend = 2,       // created if missing, from the end
        eReadWrite = 3,    // an existing file, from position 0
        eReadWriteNew = 4, // created or truncated
        eReadAppend = 5    // created if missing, from the end
    };

    // Accepted and ignored: files open the same way whatever the sharing asked for.
    enum ShareMode_t : std::uint8_t
    {
        eShareNone = 0,
        eShareRead = 1,
        eShareWrite = 2
    };

    virtual std::uint64_t Size() const = 0;
    // Reads up to n bytes at the current position; fewer only at the end of the file.
    virtual std::uint64_t Read(void* buffer, std::uint64_t n) = 0;
    // Moves to the position, then reads as Read.
    virtual std::uint64_t ReadAt(std::uint64_t position, void* buffer, std::uint64_t n) = 0;
    virtual void Write(const void* data, std::uint64_t n) = 0;
    virtual std::uint64_t CurrentPosition() const = 0;
    // Moves by a signed offset and returns the new position.
    virtual std::uint64_t RelativeSeek(std::int64_t offset) = 0;
    virtual std::uint64_t AbsoluteSeek(std::uint64_t position) = 0;
    // Direct read access to the bytes around the current position: *data points at the
    // current byte, *before (when given) receives the count of bytes from the start of the
    // buffered span up to and including the current one. Returns the count of bytes
    // available from the current position; 0 (with *data null) at the end of the file or
    // when the bytes cannot be read.
    virtual std::uint32_t GetBuffer(const unsigned char** data, std::uint32_t* before) = 0;
    // A new, independent read-only handle on the same file, held by the caller alone.
    virtual glo::SmartPtr_t<FileIntf_t> CloneForRead() const = 0;
    virtual bool IsOpen() const = 0;
    virtual void Close() = 0;
};
} // namespace fil
