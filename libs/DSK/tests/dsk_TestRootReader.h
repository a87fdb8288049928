#pragma once
// A stand-in root-directory reader for the tests of the disk layer: it reads the records of a
// partition's root directory (no subdirectories) and marks the blocks they list as in use.
// Installed for the life of the object.

#include "DSK/dsk_Partition.h"

namespace dsk::test
{
class ScopedRootReader_t
{
public:
    ScopedRootReader_t();
    ~ScopedRootReader_t();
    ScopedRootReader_t(const ScopedRootReader_t&) = delete;
    ScopedRootReader_t& operator=(const ScopedRootReader_t&) = delete;

private:
    RootDirectoryReader_t mPrevious;
};
} // namespace dsk::test
