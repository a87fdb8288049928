#include "SNR/impl/RSD/ufs_file.h"

#include "FIL/fil_File.h"

std::int32_t UFS_read(fil::File_t& file, void* buffer, std::uint32_t length)
{
    return static_cast<std::int32_t>(file.Read(buffer, length));
}

std::int32_t UFS_write(fil::File_t& file, const void* buffer, std::uint32_t length)
{
    file.Write(buffer, length);
    return static_cast<std::int32_t>(length);
}

std::int64_t UFS_tell(fil::File_t& file)
{
    return static_cast<std::uint32_t>(file.CurrentPosition());
}

std::int64_t UFS_lseek(fil::File_t& file, std::int64_t offset, std::uint8_t origin)
{
    const auto low = static_cast<std::uint32_t>(offset);
    std::uint64_t position = 0;
    if (origin == 0)
        position = file.AbsoluteSeek(low);
    else if (origin == 2)
        position = file.AbsoluteSeek(static_cast<std::uint32_t>(file.Size()) - low);
    else
        position = file.RelativeSeek(static_cast<std::int32_t>(low));
    return static_cast<std::uint32_t>(position);
}

std::int64_t UFS_lseek(fil::File_t& file, std::int64_t offset)
{
    return UFS_lseek(file, offset, 0);
}
