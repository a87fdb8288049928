#include "ZIP/zip_CompressFile.h"

#include "ZIP/zip_Exception.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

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

// A zlib stream writing one gzip member as gzwrite writes it (the same level, window and
// memory), ended with its owner.
class GzipDeflater_t
{
public:
    GzipDeflater_t()
    {
        if (deflateInit2(&mStream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, gcMemoryLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            Fail(__LINE__);
    }
    ~GzipDeflater_t() { deflateEnd(&mStream); }
    GzipDeflater_t(const GzipDeflater_t&) = delete;
    GzipDeflater_t& operator=(const GzipDeflater_t&) = delete;
    z_stream& Stream() { return mStream; }

private:
    // zlib's default, which gzwrite takes.
    static constexpr int gcMemoryLevel = 8;
    z_stream mStream{};
};

// Compresses the bytes in memory, one block of output at a time.
void Compress(const unsigned char* data, std::size_t size, std::vector<unsigned char>& result)
{
    result.clear();
    GzipDeflater_t deflater;
    z_stream& stream = deflater.Stream();
    std::vector<unsigned char> block(gcBlock);
    const unsigned char* next = data;
    std::size_t left = size;
    for (int status = Z_OK; status != Z_STREAM_END;)
    {
        stream.next_in = const_cast<unsigned char*>(next);
        stream.avail_in = static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX));
        stream.next_out = block.data();
        stream.avail_out = static_cast<uInt>(block.size());
        const uInt offered = stream.avail_in;
        status = deflate(&stream, left == offered ? Z_FINISH : Z_NO_FLUSH);
        // With a whole block free deflate always gets on: anything but these is a fault.
        if (status != Z_OK && status != Z_STREAM_END)
            Fail(__LINE__);
        next += offered - stream.avail_in;
        left -= offered - stream.avail_in;
        result.insert(result.end(), block.data(), stream.next_out);
    }
}

bool IsGzipMember(const unsigned char* data, std::size_t size)
{
    return size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
}

// A zlib stream reading gzip members (as gzopen reads them), ended with its owner.
class GzipInflater_t
{
public:
    GzipInflater_t()
    {
        if (inflateInit2(&mStream, 16 + MAX_WBITS) != Z_OK)
            Fail(__LINE__);
    }
    ~GzipInflater_t() { inflateEnd(&mStream); }
    GzipInflater_t(const GzipInflater_t&) = delete;
    GzipInflater_t& operator=(const GzipInflater_t&) = delete;
    z_stream& Stream() { return mStream; }

private:
    z_stream mStream{};
};

// Expands the gzip members at the start of the data, as gzread reads them, and gives the size
// of their content. The content is written into `room` while it fits there; content that
// outgrows it goes on through one block and is only counted, `room` emptied first so that the
// two are never held together. Fails on damaged or truncated data and on content past the cap.
std::uint64_t Inflated(const std::vector<unsigned char>& data, std::uint64_t sizeCap,
                       std::string& room)
{
    std::vector<unsigned char> block;
    GzipInflater_t inflater;
    z_stream& stream = inflater.Stream();
    const unsigned char* next = data.data();
    std::size_t left = data.size();
    std::uint64_t produced = 0;
    for (;;)
    {
        if (block.empty() && produced == room.size())
        {
            std::string().swap(room);
            block.resize(gcBlock);
        }
        const std::span<unsigned char> out =
            block.empty() ? std::span<unsigned char>(reinterpret_cast<unsigned char*>(room.data()),
                                                     room.size())
                                .subspan(static_cast<std::size_t>(produced))
                          : std::span<unsigned char>(block);
        stream.next_in = const_cast<unsigned char*>(next);
        stream.avail_in = static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX));
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size(), UINT_MAX));
        const uInt offered = stream.avail_in;
        const uInt space = stream.avail_out;
        const int status = inflate(&stream, Z_NO_FLUSH);
        next += offered - stream.avail_in;
        left -= offered - stream.avail_in;
        produced += space - stream.avail_out;
        if (produced > sizeCap)
            Fail(__LINE__);
        if (status == Z_STREAM_END)
        {
            // Another member follows, or what follows is ignored as gzread ignores it.
            if (!IsGzipMember(next, left))
                return produced;
            if (inflateReset(&stream) != Z_OK)
                Fail(__LINE__);
            continue;
        }
        // Without input left the member is truncated; any other failure is damage.
        if ((status != Z_OK && status != Z_BUF_ERROR) || (left == 0 && stream.avail_out != 0))
            Fail(__LINE__);
    }
}

// The content's size as the data's last four bytes give it: a gzip member's trailer ends with
// its content's size modulo 2^32. Right for one member and nothing after it, which is what a
// server sends; none when it cannot be right (past the cap, or more than deflate can expand
// the data to), so that no allocation follows a size out of proportion to the data.
std::optional<std::uint64_t> TrailerSize(const std::vector<unsigned char>& data,
                                         std::uint64_t sizeCap)
{
    // Deflate's densest form: 258 bytes from a length and a distance code of one bit each.
    constexpr std::uint64_t gcMostExpansion = 1032;
    if (data.size() < 4)
        return std::nullopt;
    std::uint64_t size = 0;
    for (std::size_t i = data.size(); i > data.size() - 4; --i)
        size = size << 8 | data[i - 1];
    if (size > sizeCap || size > gcMostExpansion * data.size())
        return std::nullopt;
    return size;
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
    Compress(data.data(), data.size(), result);
}

void CompressedString(const std::string& text, std::vector<unsigned char>& result)
{
    Compress(reinterpret_cast<const unsigned char*>(text.data()), text.size(), result);
}

void UncompressString(const std::vector<unsigned char>& data, std::string& result,
                      std::uint64_t sizeCap)
{
    result.clear();
    if (!IsGzipMember(data.data(), data.size()))
    {
        if (data.size() > sizeCap)
            Fail(__LINE__);
        result.assign(data.begin(), data.end());
        return;
    }
    // Written straight into a result of the trailer's size. Only when that size proves wrong
    // (several members, bytes after the last one) is the content counted and expanded again
    // into a result of its size: growing the result as the content comes would hold the old
    // room beside the new, up to three times the cap. One byte more than the content, so that
    // the end is seen with room left.
    const std::optional<std::uint64_t> guess = TrailerSize(data, sizeCap);
    if (guess)
        result.resize(static_cast<std::size_t>(*guess) + 1);
    const std::uint64_t size = Inflated(data, sizeCap, result);
    // Else the content outgrew the result (and emptied it), or left it more than a byte.
    if (result.size() != size && result.size() != size + 1)
    {
        std::string().swap(result);
        result.resize(static_cast<std::size_t>(size) + 1);
        if (Inflated(data, sizeCap, result) != size)
            Fail(__LINE__);
    }
    result.resize(static_cast<std::size_t>(size));
}
} // namespace zip
