#include "ZIP/zip_CompressFile.h"

#include "FIL/fil_File.h"
#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_SmartTempFile.h"
#include "ZIP/zip_Exception.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

namespace zip
{
namespace
{
constexpr std::size_t gcBlock = 0x20000;

struct CloseFile_t
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File_t = std::unique_ptr<std::FILE, CloseFile_t>;

struct CloseGz_t
{
    void operator()(gzFile file) const { gzclose(file); }
};
using GzFile_t = std::unique_ptr<gzFile_s, CloseGz_t>;

[[noreturn]] void Fail(std::uint16_t line, const std::wstring& reason = std::wstring())
{
    throw Exception_t(__FILE__, line, reason);
}

std::string Utf8(const std::wstring& path)
{
    return glo::string(path, win::Utf8Encoding());
}

void WriteBytes(const std::wstring& path, const void* data, std::size_t size)
{
    fil::File_t file(path, fil::FileIntf_t::eWrite, fil::FileIntf_t::eShareNone);
    file.Write(data, size);
    file.Close();
}

template <class Bytes> void ReadBytes(const std::wstring& path, Bytes& result)
{
    fil::File_t file(path, fil::FileIntf_t::eRead, fil::FileIntf_t::eShareRead);
    result.clear();
    result.resize(static_cast<std::size_t>(file.Size()));
    if (!result.empty())
        file.Read(result.data(), result.size());
}

// Compresses or expands the bytes through two temporary files.
template <class Bytes>
void Convert(const void* data, std::size_t size, Bytes& result, bool compress,
             std::uint64_t sizeCap)
{
    const win::SmartTempFile_t input(L"gzp", 0);
    const win::SmartTempFile_t output(L"gzp", 0);
    WriteBytes(input.Path(), data, size);
    if (compress)
        CompressFile(Utf8(input.Path()), Utf8(output.Path()));
    else
        UncompressFile(Utf8(input.Path()), Utf8(output.Path()), sizeCap);
    ReadBytes(output.Path(), result);
}
} // namespace

void CompressFile(const std::string& source, const std::string& target)
{
    const File_t in(std::fopen(source.c_str(), "rb"));
    if (!in)
        Fail(__LINE__, L"Failed to open the file");
    GzFile_t out(gzopen(target.c_str(), "wb"));
    if (!out)
        Fail(__LINE__, L"Failed to create the file");
    std::vector<char> block(gcBlock);
    for (;;)
    {
        const std::size_t read = std::fread(block.data(), 1, block.size(), in.get());
        if (read == 0)
            break;
        if (gzwrite(out.get(), block.data(), static_cast<unsigned>(read)) != static_cast<int>(read))
            Fail(__LINE__, L"The File was written incorrectly");
    }
    if (std::ferror(in.get()))
        Fail(__LINE__, L"Failed to open the file");
    if (gzclose(out.release()) != Z_OK)
        Fail(__LINE__, L"The File was written incorrectly");
}

void UncompressFile(const std::string& path, const glo::Optional_t<std::string>& target,
                    std::uint64_t sizeCap)
{
    std::string input = path;
    std::string output;
    if (target.IsKnown())
        output = target.Value();
    else if (path.size() >= 3 && path.compare(path.size() - 3, 3, ".gz") == 0)
        output = path.substr(0, path.size() - 3);
    else
    {
        input = path + ".gz";
        output = path;
    }
    const GzFile_t in(gzopen(input.c_str(), "rb"));
    if (!in)
        Fail(__LINE__);
    File_t out(std::fopen(output.c_str(), "wb"));
    if (!out)
        Fail(__LINE__);
    std::vector<char> block(gcBlock);
    std::uint64_t total = 0;
    for (;;)
    {
        const int read = gzread(in.get(), block.data(), static_cast<unsigned>(block.size()));
        if (read < 0)
            Fail(__LINE__);
        if (read == 0)
        {
            int error = Z_OK;
            gzerror(in.get(), &error);
            if (error != Z_OK)
                Fail(__LINE__);
            break;
        }
        total += static_cast<std::uint64_t>(read);
        if (total > sizeCap)
            Fail(__LINE__);
        if (std::fwrite(block.data(), 1, static_cast<std::size_t>(read), out.get()) !=
            static_cast<std::size_t>(read))
            Fail(__LINE__);
    }
    if (std::fclose(out.release()) != 0)
        Fail(__LINE__);
}

void CompressedBuffer(const std::vector<unsigned char>& data, std::vector<unsigned char>& result)
{
    Convert(data.data(), data.size(), result, true, gcDefaultSizeCap);
}

void CompressedString(const std::string& text, std::vector<unsigned char>& result)
{
    Convert(text.data(), text.size(), result, true, gcDefaultSizeCap);
}

void UncompressString(const std::vector<unsigned char>& data, std::string& result,
                      std::uint64_t sizeCap)
{
    Convert(data.data(), data.size(), result, false, sizeCap);
}
} // namespace zip
