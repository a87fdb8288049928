#pragma once
// The medium an image lives on: bytes with a current position. Implementations may throw
// from any operation (file errors, cancellation); the disk layer lets those through.

#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_RefCounter.h"

#include <cstdint>
#include <string>

namespace dsk
{
class Media_t : private glo::NonCopyable_t, public glo::RefCounter_t
{
public:
    ~Media_t() override = default;

    // The current size in bytes.
    virtual std::uint64_t Size() const = 0;
    // Writes count bytes at the position, extending the medium at its end; the position
    // advances.
    virtual void Write(const void* data, std::uint64_t count) = 0;
    // Reads up to count bytes at the position and returns how many (fewer only at the end).
    virtual std::uint64_t Read(void* data, std::uint64_t count) = 0;
    // An absolute position, at most the size.
    virtual void Seek(std::uint64_t offset) = 0;
    // For a file medium its path.
    virtual std::wstring Name() const = 0;
    virtual bool IsReadOnly() const = 0;
    // Slow to reach; the disk layer does not consult it.
    virtual bool IsBandwidthLimited() const = 0;
};
} // namespace dsk
