#pragma once
// A memory medium for the disk tests that records where it is written and read and can be
// told to fail its writes.

#include "DSK/dsk_MemoryMedia.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace dsk::test
{
class RecordingMedia_t : public MemoryMedia_t
{
public:
    using MemoryMedia_t::MemoryMedia_t;

    // Raises fil::BadFile_t while failing.
    void Write(const void* data, std::uint64_t count) override;
    std::uint64_t Read(void* data, std::uint64_t count) override;
    void Seek(std::uint64_t offset) override;

    // Writes by offset and count; reads by offset and the count asked.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> mWrites;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> mReads;
    bool mFailWrites = false;

private:
    std::uint64_t mAt = 0;
};

// The number of writes that began at the offset.
std::size_t WritesAt(const RecordingMedia_t& media, std::uint64_t offset);
} // namespace dsk::test
