#include "UNT/MDB/mdb_CodePage.h"

#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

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

// Opening a converter costs more than converting a label: each thread keeps one converter to
// wide text per encoding it has met (at most the encodings of the table), and a scratch copy
// of the text being converted, until the thread ends.
class CodePageThread_t
{
public:
    CodePageThread_t() = default;
    CodePageThread_t(const CodePageThread_t&) = delete;
    CodePageThread_t& operator=(const CodePageThread_t&) = delete;
    ~CodePageThread_t()
    {
        for (const Decoder_t& decoder : mDecoders)
            iconv_close(decoder.cd);
    }

    // The converter from the encoding to UTF-32, or null when there is none.
    iconv_t* Decoder(win::StringEncoding_t encoding)
    {
        for (Decoder_t& decoder : mDecoders)
        {
            if (decoder.encoding == encoding)
                return &decoder.cd;
        }
        const char* name = win::IconvName(encoding);
        if (name == nullptr)
            return nullptr;
        const iconv_t cd = iconv_open("UTF-32LE", name);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return nullptr;
        mDecoders.push_back({encoding, cd});
        return &mDecoders.back().cd;
    }

    std::string& Scratch() { return mScratch; }

private:
    struct Decoder_t
    {
        win::StringEncoding_t encoding;
        iconv_t cd;
    };
    std::vector<Decoder_t> mDecoders;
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
    iconv_t* cd = thread.Decoder(CodePageEncoding(codePage));
    if (room > 1 && cd != nullptr)
    {
        char* in = input.data();
        std::size_t inLeft = input.size();
        char* out = text;
        std::size_t outLeft = (room - 1) * gcCodePageWide;
        // Output that does not fit is cut (E2BIG); invalid input gives an empty text.
        const bool converted =
            iconv(*cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) ||
            errno == E2BIG;
        iconv(*cd, nullptr, nullptr, nullptr, nullptr);
        if (converted)
            written = static_cast<std::size_t>(out - text);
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
