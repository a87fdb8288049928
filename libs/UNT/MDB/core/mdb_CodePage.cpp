#include "UNT/MDB/core/mdb_CodePage.h"

#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iconv.h>
#include <string>

namespace
{
constexpr std::uint16_t gcCodePageInvalid = 65003;
constexpr std::uint16_t gcCodePageDefault = 1252;
constexpr std::uint16_t gcCodePageUtf8 = 65001;
constexpr std::uint32_t gcCodePageWide = sizeof(wchar_t);

win::StringEncoding_t CodePageEncoding(std::uint16_t codePage)
{
    const win::StringEncoding_t encoding = win::EncodingOfWindowsCodePage(codePage);
    return encoding != 0xFFFFFFFFu ? encoding : win::EncodingOfWindowsCodePage(gcCodePageDefault);
}

// A converter from one map code page to wide text. A single-byte code page is converted
// through a table of its 256 bytes that iconv fills once; others by iconv itself.
class CodePageDecoder_t
{
public:
    CodePageDecoder_t(win::StringEncoding_t encoding, iconv_t cd) : mEncoding(encoding), mCd(cd)
    {
        mTable.fill(gcCodePageNoCharacter);
        mSingleByte = true;
        for (int byte = 1; byte < 256 && mSingleByte; ++byte)
        {
            char in[1] = {static_cast<char>(byte)};
            char* inPtr = in;
            std::size_t inLeft = 1;
            wchar_t out[2];
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t outLeft = sizeof out;
            const std::size_t rc = iconv(mCd, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            iconv(mCd, nullptr, nullptr, nullptr, nullptr);
            if (rc != static_cast<std::size_t>(-1) && outLeft == sizeof(wchar_t))
                mTable[static_cast<std::size_t>(byte)] = out[0];
            else if (rc != static_cast<std::size_t>(-1) || error != EILSEQ)
                mSingleByte = false; // a byte that begins a longer character
        }
    }
    CodePageDecoder_t(const CodePageDecoder_t&) = delete;
    CodePageDecoder_t& operator=(const CodePageDecoder_t&) = delete;
    ~CodePageDecoder_t() { iconv_close(mCd); }

    win::StringEncoding_t Encoding() const { return mEncoding; }

    // Converts length bytes (no NUL among them) to at most room wide characters at out, cut
    // where they do not fit; the number of characters written, or -1 for bytes that are no
    // text in the code page.
    long Convert(const char* text, std::size_t length, char* out, std::size_t room)
    {
        if (mSingleByte)
        {
            const std::size_t count = std::min(length, room);
            for (std::size_t i = 0; i < count; ++i)
            {
                const wchar_t c = mTable[static_cast<unsigned char>(text[i])];
                if (c == gcCodePageNoCharacter)
                    return -1;
                std::memcpy(out + i * gcCodePageWide, &c, sizeof c);
            }
            return static_cast<long>(count);
        }
        char* in = const_cast<char*>(text);
        std::size_t inLeft = length;
        char* outPtr = out;
        std::size_t outLeft = room * gcCodePageWide;
        // Output that does not fit is cut (E2BIG).
        if (iconv(mCd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) &&
            errno != E2BIG)
        {
            iconv(mCd, nullptr, nullptr, nullptr, nullptr);
            return -1;
        }
        return static_cast<long>(static_cast<std::size_t>(outPtr - out) / gcCodePageWide);
    }

private:
    static constexpr wchar_t gcCodePageNoCharacter = static_cast<wchar_t>(-1);
    win::StringEncoding_t mEncoding;
    iconv_t mCd;
    bool mSingleByte;
    std::array<wchar_t, 256> mTable;
};

// Opening a converter costs more than converting a label: each thread keeps one converter to
// wide text per encoding it has met (at most the encodings of the table), and a scratch copy
// of the text being converted, until the thread ends.
class CodePageThread_t
{
public:
    // The converter from the code page to wide text, or null when there is none. The last
    // code page asked for is answered without a search: the maps of a thread mostly share one.
    CodePageDecoder_t* Decoder(std::uint16_t codePage)
    {
        if (mLast != nullptr && codePage == mLastCodePage)
            return mLast;
        const win::StringEncoding_t encoding = CodePageEncoding(codePage);
        CodePageDecoder_t* found = nullptr;
        for (CodePageDecoder_t& decoder : mDecoders)
        {
            if (decoder.Encoding() == encoding)
                found = &decoder;
        }
        const char* name = found == nullptr ? win::IconvName(encoding) : nullptr;
        if (name != nullptr)
        {
            const iconv_t cd = iconv_open("UTF-32LE", name);
            if (cd == reinterpret_cast<iconv_t>(-1))
                return nullptr;
            found = &mDecoders.emplace_back(encoding, cd);
        }
        mLast = found;
        mLastCodePage = codePage;
        return found;
    }

    std::string& Scratch() { return mScratch; }

private:
    // A deque: the converters stay where they are as others join.
    std::deque<CodePageDecoder_t> mDecoders;
    CodePageDecoder_t* mLast = nullptr;
    std::uint16_t mLastCodePage = 0;
    std::string mScratch;
};

CodePageThread_t& CodePageForThread()
{
    thread_local CodePageThread_t state;
    return state;
}

bool CodePageIsSystem(std::uint16_t codePage)
{
    return codePage == mdb_syc_cp();
}

// The wide text held in a buffer of the capacity, up to its NUL.
std::wstring CodePageReadWide(const char* text, std::uint32_t capacity)
{
    std::wstring wide;
    for (std::uint32_t at = 0; at + gcCodePageWide <= capacity; at += gcCodePageWide)
    {
        wchar_t c;
        std::memcpy(&c, text + at, sizeof c);
        if (c == L'\0')
            break;
        wide += c;
    }
    return wide;
}

std::wstring CodePageDecode(const char* text, std::uint16_t codePage)
{
    if (CodePageIsSystem(codePage))
        return CodePageReadWide(text, 0xFFFFFFFFu);
    return glo::wstring(text, CodePageEncoding(codePage), false);
}

// How many of the bytes fit the limit without splitting a character. Only UTF-8 can need
// more bytes than the wide text it came from (a wide text with no room for its NUL).
std::size_t CodePageCut(const std::string& bytes, std::size_t limit, std::uint16_t codePage)
{
    if (bytes.size() <= limit || codePage != gcCodePageUtf8)
        return std::min(bytes.size(), limit);
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
        --n;
    return n;
}
} // namespace

std::uint16_t mdb_get_inv_cpage()
{
    return gcCodePageInvalid;
}

std::uint32_t mdb_get_sys_char_wdth()
{
    return gcCodePageWide;
}

std::uint16_t mdb_syc_cp()
{
    return win::AppCodePage();
}

bool mdb_is_lead_byte(std::uint16_t codePage, std::uint8_t byte)
{
    switch (codePage)
    {
    case 932:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}

int mdb_cnvt_str_to_sys_frmt(char* text, std::uint32_t capacity, std::uint16_t codePage)
{
    if (text == nullptr || capacity == 0 || CodePageIsSystem(codePage))
        return 1;
    CodePageThread_t& thread = CodePageForThread();
    std::string& input = thread.Scratch();
    input.assign(text, strnlen(text, capacity));
    const std::size_t room = capacity / gcCodePageWide;
    std::size_t written = 0;
    CodePageDecoder_t* decoder = thread.Decoder(codePage);
    if (room > 1 && decoder != nullptr)
    {
        const long count = decoder->Convert(input.data(), input.size(), text, room - 1);
        // Bytes that are no text in the code page give an empty text.
        if (count > 0)
            written = static_cast<std::size_t>(count) * gcCodePageWide;
    }
    std::memset(text + written, 0, capacity - written);
    return 1;
}

int mdb_cnvt_str_from_sys_frmt(char* text, std::uint32_t capacity, std::uint16_t codePage)
{
    if (text == nullptr || capacity == 0 || CodePageIsSystem(codePage))
        return 1;
    const std::string narrow =
        glo::string(CodePageReadWide(text, capacity), CodePageEncoding(codePage));
    std::memset(text, 0, capacity);
    std::memcpy(text, narrow.data(), CodePageCut(narrow, capacity - 1, codePage));
    return 1;
}

wchar_t mdb_get_chr(const char* text, std::uint32_t index, std::uint16_t codePage)
{
    const std::wstring wide = CodePageDecode(text, codePage);
    return index < wide.size() ? wide[index] : L'\0';
}

std::uint32_t mdb_strlen_cp(const char* text, std::uint16_t codePage)
{
    if (CodePageIsSystem(codePage))
        return static_cast<std::uint32_t>(CodePageReadWide(text, 0xFFFFFFFFu).size() *
                                          gcCodePageWide);
    return static_cast<std::uint32_t>(std::strlen(text));
}

bool mdb_sys_is_strn_null_term(const char* text, std::uint32_t length)
{
    return text[length] == '\0';
}

void mdb_sys_null_term(char* text, std::uint32_t length)
{
    text[length] = '\0';
}

void mdb_sys_strncpy(char* target, const char* source, std::uint32_t length)
{
    const std::size_t count = strnlen(source, length);
    std::memcpy(target, source, count);
    if (count < length)
        target[count] = '\0';
    if (length > 1)
        target[length - 1] = '\0';
}

int mdb_setup_str_cnv_buf(const char* source, char** allocation, std::uint32_t size, char** text)
{
    *allocation = nullptr;
    *text = nullptr;
    if (source == nullptr)
        return 1;
    auto* copy = static_cast<char*>(std::calloc(std::max<std::size_t>(size, 1), 1));
    if (copy == nullptr)
        return 0;
    if (size > 0)
        std::memcpy(copy, source, strnlen(source, size - 1));
    if (size > 2)
        copy[size - 2] = '\0';
    *allocation = copy;
    *text = copy;
    return 1;
}
