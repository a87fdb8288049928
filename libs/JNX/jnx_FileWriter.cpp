#include "JNX/jnx_FileWriter.h"

#include "JNX/jnx_Exception.h"

#include "WIN/win_Encoding.h"

namespace jnx
{
FileWriter_t::FileWriter_t(std::uint32_t version, const std::wstring& path, OpenMode_t mode)
    : mVersion(version), mPath(path)
{
    const std::ios_base::openmode openMode =
        mode == eWrite ? std::ios_base::in | std::ios_base::out | std::ios_base::trunc
                       : std::ios_base::in | std::ios_base::out;
    mStream.open(path, openMode, fil::FileIntf_t::eShareNone);
    if (!mStream.isopen() || mStream.bad())
        throw FileOpenException_t(__FILE__, __LINE__, path);
    mStream.encodingp(win::gcEncodingUtf8);
    mStream.encodingg(win::gcEncodingUtf8);
}

bool FileWriter_t::Close()
{
    mStream.close();
    return !mStream.bad();
}
} // namespace jnx
