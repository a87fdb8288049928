#include "POI/poi_Companions.h"

#include "GLO/glo_Exception.h"
#include "POI/poi_Exception.h"
#include "POI/poi_FileInfo.h"
#include "POI/poi_RegularFile.h"
#include "POI/poi_SourceFiles.h"
#include "WIN/win_Bitmap.h"
#include "WIN/win_FsPath.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace poi
{
namespace
{
std::uint32_t Le32(const std::uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t Le16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
} // namespace

glo::Optional_t<Bytes_t> ReadCompanion(const std::wstring& path, std::uint64_t cap)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The name itself: a link to nothing stands there too.
    if (!fs::exists(fs::symlink_status(win::FsPath(path), error)))
        return {};
    fs::path folder = win::FsPath(path).parent_path();
    if (folder.empty())
        folder = ".";
    if (fs::exists(fs::status(win::FsPath(path), error)) &&
        !StaysInFolder(path, win::WidePath(folder)))
        throw SourceError_t(__FILE__, __LINE__, path, 0, L"the file links outside its folder");
    // Refuses a link inside the folder and a link to nothing as a source's.
    RegularFile_t file(path);
    if (file.Size() > cap)
        throw SourceError_t(__FILE__, __LINE__, path, 0,
                            L"the file is larger than " + std::to_wstring(cap) + L" bytes");
    Bytes_t bytes(file.Size());
    std::size_t got = 0;
    for (std::size_t n = 1; got < bytes.size() && n > 0; got += n)
        n = file.Read(reinterpret_cast<char*>(bytes.data()) + got, bytes.size() - got);
    // A file cut, added to or written over while it was read is no file that ever was; one
    // that ends before the size it was opened with was cut since.
    file.RequireUnchanged();
    if (got != bytes.size())
        throw ChangedWhileRead_t(__FILE__, __LINE__, path);
    return bytes;
}

glo::Optional_t<Bytes_t> ReadSymbol(const std::wstring& sourcePath)
{
    const std::wstring path = PathWithoutExtension(sourcePath) + L".bmp";
    glo::Optional_t<Bytes_t> bytes = ReadCompanion(path, gcMaxSymbolBytes);
    if (!bytes.IsKnown())
        return bytes;
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> pixels;
    try
    {
        win::SplitBitmap(bytes.Value(), path, header, pixels);
    }
    catch (const glo::FileError_t&)
    {
        throw SourceError_t(__FILE__, __LINE__, path, 0, L"the symbol is not a bitmap");
    }
    return bytes;
}

glo::Optional_t<Bytes_t> ReadSound(const std::wstring& sourcePath)
{
    return ReadCompanion(PathWithoutExtension(sourcePath) + L".wav", gcMaxSoundBytes);
}

bool IsPlayableWav(const Bytes_t& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    // Chunks: id, size, body padded to an even length.
    for (std::size_t pos = 12; bytes.size() - pos >= 8;)
    {
        const std::uint32_t size = Le32(bytes.data() + pos + 4);
        if (std::memcmp(bytes.data() + pos, "fmt ", 4) == 0)
        {
            if (size < 16 || bytes.size() - pos - 8 < 16)
                return false;
            const std::uint8_t* format = bytes.data() + pos + 8;
            const std::uint16_t pcm = 1;
            return Le16(format) == pcm && Le16(format + 2) == 1 && Le16(format + 14) == 16;
        }
        const std::uint64_t next = pos + 8 + static_cast<std::uint64_t>(size) + (size & 1);
        if (next > bytes.size())
            return false;
        pos = static_cast<std::size_t>(next);
    }
    return false;
}
} // namespace poi
