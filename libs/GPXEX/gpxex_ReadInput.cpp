/*
 * Supplies Xerces with input streams over a file descriptor or over bytes in memory, either
 * unchanged or filtered to the characters XML permits. A source makes a fresh stream on each
 * makeStream call; for filtered input it first reads the bytes once to check that they are UTF-8,
 * then opens them again through the filter. The check and the filter use the same byte-at-a-time
 * decoder, and the filter depends on the check having passed. Streams over one file borrow its
 * descriptor and keep their own positions, so the InputFile_t has to outlive them.
 */
#include "GPXEX/gpxex_ReadInput.h"

#include "GPXEX/gpxex_Exception.h"
#include "XML/xml_XercesString.h"

#include "WIN/win_RegularFile.h"

#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/BinInputStream.hpp>
#include <xercesc/util/BinMemInputStream.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace gpxex
{
namespace
{
// Reads from the descriptor at its own offset, so that several streams may read one file.
class DescriptorStream_t : public xercesc::BinInputStream
{
public:
    // The descriptor is borrowed: the stream has no destructor that closes it, and InputFile_t
    // remains its owner.
    explicit DescriptorStream_t(int fd) : mFd(fd) {}

    XMLFilePos curPos() const override { return mPosition; }
    // A failing read ends the stream: the parser then reports the document cut short.
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override
    {
        // Only a read interrupted by a signal goes round again; every other outcome returns.
        for (;;)
        {
            // pread takes the offset as an argument and leaves the descriptor's own offset alone,
            // so a second stream on the same descriptor is not moved by this read.
            const ssize_t read = ::pread(mFd, toFill, maxToRead, static_cast<off_t>(mPosition));
            if (read < 0 && errno == EINTR)
                continue;
            // End of file and a failed read both give 0, which Xerces takes as the end of the
            // input.
            if (read <= 0)
                return 0;
            mPosition += static_cast<XMLFilePos>(read);
            return static_cast<XMLSize_t>(read);
        }
    }
    const XMLCh* getContentType() const override { return nullptr; }

private:
    int mFd;
    XMLFilePos mPosition = 0;
};

// Ends at once. It stands in for bytes that are not UTF-8, so that the parser meets an empty
// document instead of a partly decoded one.
class EmptyStream_t : public xercesc::BinInputStream
{
public:
    XMLFilePos curPos() const override { return 0; }
    XMLSize_t readBytes(XMLByte* const, const XMLSize_t) override { return 0; }
    const XMLCh* getContentType() const override { return nullptr; }
};

// The Char production of XML 1.0. Tab, line feed and carriage return are the only characters
// allowed below 0x20; the gaps between the ranges leave out the surrogates and 0xFFFE and 0xFFFF.
bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// UTF-8 decoded a byte at a time: well-formed sequences only (no overlong forms, no
// surrogates, nothing past U+10FFFF).
class Utf8Decoder_t
{
public:
    // More means that the sequence needs further bytes, Character that Character() now holds a
    // complete one.
    enum class Step_t
    {
        More,
        Character,
        Invalid
    };

    // Takes one byte and keeps the state between calls, so a sequence may be split over two
    // buffers. For the euro sign, E2 starts with bits 0x2 and two bytes needed, 82 makes 0x82
    // (More), and AC makes 0x20AC (Character). Callers stop at Invalid: the decoder does not reset
    // itself for a new sequence after a bad continuation byte.
    Step_t Add(unsigned char byte)
    {
        if (mNeeded == 0)
        {
            mLow = 0x80;
            mHigh = 0xBF;
            if (byte < 0x80)
                return Done(byte);
            // C0 and C1 are left out because they could only begin overlong forms of characters
            // below 0x80. Like stray continuation bytes, they fall through to Invalid.
            if (byte >= 0xC2 && byte <= 0xDF)
                return Begin(byte & 0x1F, 1);
            if (byte >= 0xE0 && byte <= 0xEF)
            {
                // The second byte is narrowed for two leads: after E0 anything below A0 would be
                // an overlong form of a character under 0x800, and after ED anything above 9F
                // would give a surrogate, from 0xD800 on.
                mLow = byte == 0xE0 ? 0xA0 : 0x80;
                mHigh = byte == 0xED ? 0x9F : 0xBF;
                return Begin(byte & 0x0F, 2);
            }
            if (byte >= 0xF0 && byte <= 0xF4)
            {
                // After F0 a second byte below 90 would be an overlong form of a character under
                // 0x10000; after F4 one above 8F would pass U+10FFFF, as F4 90 80 80 would be
                // 0x110000.
                mLow = byte == 0xF0 ? 0x90 : 0x80;
                mHigh = byte == 0xF4 ? 0x8F : 0xBF;
                return Begin(byte & 0x07, 3);
            }
            return Step_t::Invalid;
        }
        if (byte < mLow || byte > mHigh)
            return Step_t::Invalid;
        // Only the second byte of a sequence has a narrowed range; the later ones may be anything
        // from 80 to BF.
        mLow = 0x80;
        mHigh = 0xBF;
        mCharacter = (mCharacter << 6) | (byte & 0x3F);
        return --mNeeded == 0 ? Step_t::Character : Step_t::More;
    }
    char32_t Character() const { return mCharacter; }
    // A sequence begun and not ended.
    bool Pending() const { return mNeeded != 0; }

private:
    Step_t Begin(char32_t bits, int needed)
    {
        mCharacter = bits;
        mNeeded = needed;
        return Step_t::More;
    }
    Step_t Done(char32_t character)
    {
        mCharacter = character;
        return Step_t::Character;
    }

    char32_t mCharacter = 0;
    int mNeeded = 0;
    unsigned char mLow = 0x80;
    unsigned char mHigh = 0xBF;
};

// The bytes of another stream up to its first zero byte, without the characters XML forbids;
// its bytes must be UTF-8 (checked before).
class XmlOnlyStream_t : public xercesc::BinInputStream
{
public:
    // Takes ownership of inner.
    explicit XmlOnlyStream_t(xercesc::BinInputStream* inner) : mInner(inner) {}

    XMLFilePos curPos() const override { return mPosition; }
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override
    {
        XMLSize_t filled = 0;
        // A bufferful may consist of forbidden characters alone. The loop then reads on, since
        // returning 0 at that point would tell the parser that the input had ended.
        while (filled < maxToRead && !mEnded)
        {
            if (mSent < mKept.size())
            {
                // The kept bytes may exceed what the caller has room for; mSent remembers how far
                // they were handed out, and the next call goes on from there.
                const std::size_t count = std::min(mKept.size() - mSent, maxToRead - filled);
                std::copy_n(mKept.begin() + static_cast<std::ptrdiff_t>(mSent), count,
                            toFill + filled);
                mSent += count;
                filled += count;
                continue;
            }
            mKept.clear();
            mSent = 0;
            // The buffer is refilled only when all its bytes have been decoded, so mNext and mRead
            // also carry the state from one call to the next.
            if (mNext == mRead)
            {
                mRead = mInner->readBytes(mBuffer.data(), mBuffer.size());
                mNext = 0;
                if (mRead == 0)
                {
                    mEnded = true;
                    break;
                }
            }
            for (; mNext < mRead && !mEnded; ++mNext)
            {
                const XMLByte byte = mBuffer[mNext];
                if (byte == 0)
                {
                    mEnded = true;
                    break;
                }
                // The raw bytes are collected beside the decoder's state. Both are members, so a
                // character whose first byte ends one bufferful and whose second begins the next
                // is still kept or dropped as a whole.
                mSequence.push_back(byte);
                const Utf8Decoder_t::Step_t step = mDecoder.Add(byte);
                if (step == Utf8Decoder_t::Step_t::More)
                    continue;
                // The original bytes are copied, not encoded anew, so permitted characters pass
                // through byte for byte.
                if (step == Utf8Decoder_t::Step_t::Character && IsXmlChar(mDecoder.Character()))
                    mKept.insert(mKept.end(), mSequence.begin(), mSequence.end());
                mSequence.clear();
            }
        }
        // Counts the bytes handed out, which fall behind the inner stream's position once a
        // character has been dropped.
        mPosition += filled;
        return filled;
    }
    const XMLCh* getContentType() const override { return nullptr; }

private:
    std::unique_ptr<xercesc::BinInputStream> mInner;
    std::array<XMLByte, 1 << 16> mBuffer{};
    XMLSize_t mRead = 0;
    XMLSize_t mNext = 0;
    Utf8Decoder_t mDecoder;
    std::basic_string<XMLByte> mSequence;
    std::basic_string<XMLByte> mKept;
    std::size_t mSent = 0;
    bool mEnded = false;
    XMLFilePos mPosition = 0;
};

// True when the stream's bytes up to its first zero byte are UTF-8.
bool IsUtf8(xercesc::BinInputStream& stream)
{
    std::array<XMLByte, 1 << 16> buffer{};
    Utf8Decoder_t decoder;
    for (XMLSize_t read = stream.readBytes(buffer.data(), buffer.size()); read > 0;
         read = stream.readBytes(buffer.data(), buffer.size()))
        for (XMLSize_t index = 0; index < read; ++index)
        {
            // Whatever follows the zero byte is not judged, but a zero byte inside a multi-byte
            // sequence leaves that sequence unfinished and gives false.
            if (buffer[index] == 0)
                return !decoder.Pending();
            if (decoder.Add(buffer[index]) == Utf8Decoder_t::Step_t::Invalid)
                return false;
        }
    // Input that ends in the middle of a sequence is not UTF-8; empty input is.
    return !decoder.Pending();
}

// Makes the streams of the bytes as they are, or of the XML characters among them.
class Source_t : public xercesc::InputSource
{
public:
    Source_t(const std::wstring& name, Characters_t characters)
        : xercesc::InputSource(xercesc::XMLPlatformUtils::fgMemoryManager), mCharacters(characters)
    {
        setSystemId(xml::WideToXerces(name).c_str());
    }

    // The caller owns the returned stream. Filtered input costs two passes, which is why Bytes()
    // is called twice: the first stream is used up by the check.
    xercesc::BinInputStream* makeStream() const override
    {
        if (mCharacters == Characters_t::AsTheyAre)
            return Bytes();
        const std::unique_ptr<xercesc::BinInputStream> checked(Bytes());
        if (!IsUtf8(*checked))
            return new EmptyStream_t();
        return new XmlOnlyStream_t(Bytes());
    }

protected:
    // Has to return a new stream that starts at the first byte on each call, owned by the caller;
    // makeStream relies on this for its second pass.
    virtual xercesc::BinInputStream* Bytes() const = 0;

private:
    Characters_t mCharacters;
};

class FileSource_t : public Source_t
{
public:
    FileSource_t(int fd, const std::wstring& name, Characters_t characters)
        : Source_t(name, characters), mFd(fd)
    {
    }

private:
    xercesc::BinInputStream* Bytes() const override { return new DescriptorStream_t(mFd); }

    int mFd;
};

class BytesSource_t : public Source_t
{
public:
    BytesSource_t(std::string_view bytes, const std::wstring& name, Characters_t characters)
        : Source_t(name, characters), mBytes(bytes)
    {
    }

private:
    xercesc::BinInputStream* Bytes() const override
    {
        // BufOpt_Reference makes the stream read the caller's memory without copying it, so the
        // bytes must outlive the stream as well as the source.
        return new xercesc::BinMemInputStream(reinterpret_cast<const XMLByte*>(mBytes.data()),
                                              mBytes.size(),
                                              xercesc::BinMemInputStream::BufOpt_Reference);
    }

    std::string_view mBytes;
};
} // namespace

// mSize is declared before mFd, so its default of 0 is set before OpenRegularFile is given it to
// fill. With the two members the other way round, the default would overwrite the size.
InputFile_t::InputFile_t(const std::wstring& path)
    : mPath(path), mFd(win::OpenRegularFile(path, mSize))
{
    // The destructor does not run when the constructor throws, so it never closes a negative
    // descriptor.
    if (mFd < 0)
        throw InvalidGpxFile_t(__FILE__, __LINE__, std::wstring());
}

InputFile_t::~InputFile_t()
{
    ::close(mFd);
}

std::string InputFile_t::Bytes(std::uint64_t count) const
{
    // Limiting count to the file's size keeps a large request from allocating more than the file
    // can fill: 1000 bytes asked of a 300-byte file allocate 300.
    std::string bytes(static_cast<std::size_t>(std::min(count, mSize)), '\0');
    DescriptorStream_t stream(mFd);
    std::size_t done = 0;
    // One read may give fewer bytes than asked for, so it repeats until the string is full or a
    // read gives 0.
    while (done < bytes.size())
    {
        const XMLSize_t read =
            stream.readBytes(reinterpret_cast<XMLByte*>(bytes.data() + done), bytes.size() - done);
        if (read == 0)
            break;
        done += read;
    }
    // Cuts off the zero padding left when the file has shrunk since it was opened or a read
    // failed.
    bytes.resize(done);
    return bytes;
}

std::unique_ptr<xercesc::InputSource> FileSource(const InputFile_t& file, const std::wstring& name,
                                                 Characters_t characters)
{
    return std::make_unique<FileSource_t>(file.Descriptor(), name, characters);
}

std::unique_ptr<xercesc::InputSource> BytesSource(std::string_view bytes, const std::wstring& name,
                                                  Characters_t characters)
{
    return std::make_unique<BytesSource_t>(bytes, name, characters);
}

std::string XmlOnlyBytes(std::string_view bytes)
{
    // Keeps the parser library up for the whole function; being declared first, it is destroyed
    // after the stream. The source itself is gone once the stream is made, which is fine because
    // the stream refers to the caller's bytes and not to the source.
    const xml::Lib_t lib;
    const std::unique_ptr<xercesc::BinInputStream> stream(
        BytesSource(bytes, std::wstring(), Characters_t::XmlOnly)->makeStream());
    std::string kept;
    std::array<XMLByte, 1 << 16> buffer{};
    for (XMLSize_t read = stream->readBytes(buffer.data(), buffer.size()); read > 0;
         read = stream->readBytes(buffer.data(), buffer.size()))
        kept.append(reinterpret_cast<const char*>(buffer.data()), read);
    return kept;
}

// The wrapper adopts the source (the true argument) and deletes it, hence the release.
std::unique_ptr<xercesc::DOMLSInput> ParserInput(std::unique_ptr<xercesc::InputSource> source)
{
    return std::make_unique<xercesc::Wrapper4InputSource>(
        source.release(), true, xercesc::XMLPlatformUtils::fgMemoryManager);
}
} // namespace gpxex
