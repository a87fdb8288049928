#include "ZIP/zip_ZipLibProxy.h"

#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_RegularFile.h"
#include "ZIP/zip_Exception.h"
#include "ZIP/zip_Utilities.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace zip
{
namespace
{
constexpr unsigned int gcNameBufferSize = 1024;
constexpr std::size_t gcEndRecordSize = 22;
constexpr std::uint32_t gcEndRecordSignature = 0x06054B50;

// minizip's file functions over a duplicate of the descriptor given as the opaque value.
voidpf OpenDescriptor(voidpf opaque, const void* /*filename*/, int /*mode*/)
{
    const int copy = ::dup(*static_cast<const int*>(opaque));
    if (copy < 0)
        return nullptr;
    std::FILE* file = ::fdopen(copy, "wb");
    if (!file)
        ::close(copy);
    return file;
}

std::uint32_t Le32(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t(bytes[3]) << 24);
}

// minizip's open for reading, over regular files only and never through a link: a pipe or a
// device cannot block it.
voidpf OpenRegularForReading(voidpf /*opaque*/, const void* filename, int /*mode*/)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(static_cast<const char*>(filename), size);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

// An end record with no entries and no central directory, its comment reaching the end of
// the file, and nothing in front of it. Only a file of an end record's size is read.
bool IsEmptyArchive(const std::string& path)
{
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path.c_str(), size);
    if (fd < 0)
        return false;
    std::vector<unsigned char> bytes;
    if (size >= gcEndRecordSize && size <= gcEndRecordSize + 0xFFFF)
    {
        bytes.resize(static_cast<std::size_t>(size));
        if (::pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
            bytes.clear();
    }
    ::close(fd);
    if (bytes.empty())
        return false;
    const unsigned char* record = bytes.data();
    const std::size_t comment = record[20] | (record[21] << 8);
    return Le32(record) == gcEndRecordSignature && Le32(record + 4) == 0 && Le32(record + 8) == 0 &&
           Le32(record + 12) == 0 && Le32(record + 16) == 0 &&
           bytes.size() == gcEndRecordSize + comment;
}
} // namespace

zipFile ZipLibProxy::PzipOpen(int fd)
{
    zlib_filefunc64_def functions;
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = &OpenDescriptor;
    functions.opaque = &fd;
    zipFile handle = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    if (!handle)
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
    return handle;
}

void ZipLibProxy::PzipOpenNewFileInZip3(zipFile handle, const std::wstring& name,
                                        const zip_fileinfo& info, int method, int level, bool zip64)
{
    std::string narrowName;
    const char* entry = ConvertString(narrowName, name, false);
    if (zipOpenNewFileInZip3_64(handle, entry, &info, nullptr, 0, nullptr, 0, nullptr, method,
                                level, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                zip64 ? 1 : 0) != ZIP_OK)
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
}

void ZipLibProxy::PzipWriteInFileInZip(zipFile handle, const void* data, unsigned int length)
{
    if (zipWriteInFileInZip(handle, data, length) < 0)
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
}

void ZipLibProxy::PzipCloseFileInZip(zipFile handle)
{
    if (zipCloseFileInZip(handle) != ZIP_OK)
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
}

void ZipLibProxy::PzipClose(zipFile handle, const std::string& comment)
{
    zipClose(handle, comment.c_str());
}

unzFile ZipLibProxy::PunzOpen(const std::wstring& path)
{
    const std::string narrow = glo::string(path, win::Utf8Encoding());
    zlib_filefunc64_def functions;
    fill_fopen64_filefunc(&functions);
    functions.zopen64_file = &OpenRegularForReading;
    unzFile handle = unzOpen2_64(narrow.c_str(), &functions);
    if (!handle && !IsEmptyArchive(narrow))
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
    return handle;
}

void ZipLibProxy::PunzGetGlobalInfo(unzFile handle, unz_global_info64& info)
{
    if (unzGetGlobalInfo64(handle, &info) != UNZ_OK)
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
}

std::string ZipLibProxy::PunzGetGlobalComment(unzFile handle, unsigned int size)
{
    std::vector<char> buffer(size + 1, '\0');
    const int length = unzGetGlobalComment(handle, buffer.data(), size);
    if (length < 0)
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

void ZipLibProxy::PunzGetCurrentFileInfo(unzFile handle, unz_file_info64& info, std::string& name)
{
    std::vector<char> buffer(gcNameBufferSize, '\0');
    if (unzGetCurrentFileInfo64(handle, &info, buffer.data(), gcNameBufferSize - 1, nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
    const std::size_t length = info.size_filename < gcNameBufferSize - 1
                                   ? static_cast<std::size_t>(info.size_filename)
                                   : gcNameBufferSize - 1;
    name.assign(buffer.data(), length);
}

void ZipLibProxy::PunzOpenCurrentFile(unzFile handle)
{
    if (unzOpenCurrentFile(handle) != UNZ_OK)
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
}

unsigned int ZipLibProxy::PunzReadCurrentFile(unzFile handle, void* buffer, unsigned int length)
{
    const int read = unzReadCurrentFile(handle, buffer, length);
    if (read < 0)
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
    return static_cast<unsigned int>(read);
}

int ZipLibProxy::PunzGoToNextFile(unzFile handle)
{
    const int result = unzGoToNextFile(handle);
    if (result != UNZ_OK && result != UNZ_END_OF_LIST_OF_FILE)
        throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
    return result;
}

bool ZipLibProxy::PunzCloseCurrentFile(unzFile handle)
{
    return unzCloseCurrentFile(handle) != UNZ_CRCERROR;
}

void ZipLibProxy::PunzClose(unzFile handle)
{
    if (handle)
        unzClose(handle);
}
} // namespace zip
