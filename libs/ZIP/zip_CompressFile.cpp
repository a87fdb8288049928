#include "ZIP/zip_CompressFile.h"

#include "ZIP/zip_Exception.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <span>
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
// of their content. Without a target the content goes through one block and is only counted;
// with one it is written there, and content that does not fit it fails. Fails on damaged or
// truncated data and on content past the cap.
std::uint64_t Inflated(const unsigned char* data, std::size_t size, std::uint64_t sizeCap,
                       std::span<unsigned char> target)
{
    std::vector<unsigned char> block(target.empty() ? gcBlock : 0);
    GzipInflater_t inflater;
    z_stream& stream = inflater.Stream();
    const unsigned char* next = data;
    std::size_t left = size;
    std::uint64_t produced = 0;
    for (;;)
    {
        const std::span<unsigned char> room =
            target.empty() ? std::span<unsigned char>(block)
                           : target.subspan(static_cast<std::size_t>(produced));
        if (room.empty())
            Fail(__LINE__);
        stream.next_in = const_cast<unsigned char*>(next);
        stream.avail_in = static_cast<uInt>(std::min<std::size_t>(left, UINT_MAX));
        stream.next_out = room.data();
        stream.avail_out = static_cast<uInt>(std::min<std::size_t>(room.size(), UINT_MAX));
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
    // Counted first, then written where it fits exactly: growing the result as the content
    // comes would hold the old room beside the new, up to three times the cap.
    const std::uint64_t size = Inflated(data.data(), data.size(), sizeCap, {});
    // One byte more than the content, so that the end is seen with room left as when counting.
    result.resize(static_cast<std::size_t>(size) + 1);
    const std::span<unsigned char> target(reinterpret_cast<unsigned char*>(result.data()),
                                          result.size());
    if (Inflated(data.data(), data.size(), sizeCap, target) != size)
        Fail(__LINE__);
    result.resize(static_cast<std::size_t>(size));
}
} // namespace zip
