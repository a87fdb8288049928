#pragma once
// The exceptions of the disk-image layer. None carries a reason: the catching code adds its
// context (AppendToWhat) and supplies the words shown to the user.

#include "GLO/glo_Exception.h"

#include <cstdint>

namespace dsk
{
// An image whose bytes break the format: a bad signature, sector size, geometry, boot record,
// partition descriptor or table end.
class BadStream_t : public glo::Exception_t
{
public:
    BadStream_t(const char* file, std::uint16_t line);
};

// No free block, a partition larger than the unpartitioned sectors, or a planned block count
// of 65536 or more.
class DiskFull_t : public glo::Exception_t
{
public:
    DiskFull_t(const char* file, std::uint16_t line);
};

// A planned image above 2^23 sectors (4 GiB).
class ExceededMaxDiskSize_t : public glo::Exception_t
{
public:
    ExceededMaxDiskSize_t(const char* file, std::uint16_t line);
};

// The root directory cannot grow: the block after its last one is taken.
class RootDirFull_t : public glo::Exception_t
{
public:
    RootDirFull_t(const char* file, std::uint16_t line);
};

// A directory names a block beyond its partition, or a block another directory holds, or
// nests deeper than gcMaxDirectoryDepth.
class BadImageHeader_t : public glo::Exception_t
{
public:
    BadImageHeader_t(const char* file, std::uint16_t line);
};
} // namespace dsk
