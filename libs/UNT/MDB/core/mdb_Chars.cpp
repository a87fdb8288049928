#include "UNT/MDB/core/mdb_Chars.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_CharClass.h"
#include "WIN/win_Encoding.h"

#include <exception>

namespace
{
// The character classes ignore the encoding they are given.
constexpr win::StringEncoding_t gcCharsEncoding = win::gcEncodingUtf8;

// A value beyond wchar_t is no character.
bool CharsFits(std::uint32_t chr)
{
    return chr <= 0x10FFFF;
}
} // namespace

bool UNI_isalnum_cp(std::uint32_t chr, std::uint16_t)
{
    return CharsFits(chr) && glo::IsAlphaNumeric(static_cast<wchar_t>(chr), gcCharsEncoding);
}

bool UNI_isalpha_cp(std::uint32_t chr, std::uint16_t)
{
    return CharsFits(chr) && glo::IsAlpha(static_cast<wchar_t>(chr), gcCharsEncoding);
}

bool UNI_isdigit_cp(std::uint32_t chr, std::uint16_t)
{
    return CharsFits(chr) && glo::IsNumeric(static_cast<wchar_t>(chr), gcCharsEncoding);
}

bool UNI_isascii_cp(std::uint32_t chr)
{
    return chr < 0x80;
}

std::uint32_t UNI_toupper_cp(std::uint32_t chr, std::uint16_t)
{
    if (!CharsFits(chr))
        return chr;
    try
    {
        const wchar_t upper = glo::to_upper(static_cast<wchar_t>(chr), gcCharsEncoding);
        return upper == L'\0' ? chr : static_cast<std::uint32_t>(upper);
    }
    catch (const std::exception&)
    {
        // Out of memory in the case mapping: the character stays as it is.
        return chr;
    }
}

int UNI_chr_iterator_cp_set_begin(UNI_chr_iterator_type*, const char*, std::uint16_t)
{
    return 0;
}

int UNI_chr_iterator_cp_next(UNI_chr_iterator_type*)
{
    return 0;
}

std::uint32_t UNI_chr_iterator_cp_get(const UNI_chr_iterator_type*)
{
    return 0;
}

const char* UNI_chr_iterator_cp_get_addr(const UNI_chr_iterator_type*)
{
    return nullptr;
}

int UNI_chr_iterator_cp_is_valid_chr(const UNI_chr_iterator_type*)
{
    return 0;
}

int UNI_chr_iterator_cp_erase(UNI_chr_iterator_type*)
{
    return 0;
}

int UNI_chr_byte_count(const char*, std::uint16_t)
{
    return 0;
}

int UNI_str_toupper_cp(char*, std::uint32_t, std::uint16_t)
{
    return 0;
}
