#include "JNX/jnx_FileReader.h"

#include "JNX/jnx_Exception.h"

#include "WIN/win_Encoding.h"

namespace jnx
{
FileReader_t::FileReader_t(const std::wstring& path) : mStream(path, fil::FileIntf_t::eShareRead)
{
    if (!mStream.is_open() || mStream.bad())
        throw FileOpenException_t(__FILE__, __LINE__, path);
    mStream.encodingg(win::gcEncodingUtf8);
    mSize = mStream.size();
}

std::uint32_t FileReader_t::Remaining()
{
    if (mStream.fail())
        return 0;
    const std::uint32_t position = mStream.tellg();
    return position == bin::ios::gcNoPosition || position > mSize ? 0 : mSize - position;
}

bool FileReader_t::Seek(std::uint32_t position)
{
    if (mStream.fail() || position > mSize)
        return false;
    mStream.seekg(position);
    return !mStream.fail();
}
} // namespace jnx
