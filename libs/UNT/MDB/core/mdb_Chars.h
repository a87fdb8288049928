#pragma once
// Character classes of the engine. A character is taken as a Unicode code point, whatever the
// code page (which does not change the result); code points above the Basic Multilingual Plane
// are judged by ICU like any other. Nothing here throws.

#include <cstdint>

bool UNI_isalnum_cp(std::uint32_t chr, std::uint16_t codePage);
bool UNI_isalpha_cp(std::uint32_t chr, std::uint16_t codePage);
// A decimal digit of any script.
bool UNI_isdigit_cp(std::uint32_t chr, std::uint16_t codePage);
bool UNI_isascii_cp(std::uint32_t chr);
// The first character of the full upper-case mapping; the character itself when it has none
// or the mapping fails.
std::uint32_t UNI_toupper_cp(std::uint32_t chr, std::uint16_t codePage);

// Walking texts character by character is not needed in this system: the iterator and the
// string operations below do nothing and return 0.
struct UNI_chr_iterator_type
{
    const char* text;
    std::uint16_t code_page;
};

int UNI_chr_iterator_cp_set_begin(UNI_chr_iterator_type* iterator, const char* text,
                                  std::uint16_t codePage);
int UNI_chr_iterator_cp_next(UNI_chr_iterator_type* iterator);
std::uint32_t UNI_chr_iterator_cp_get(const UNI_chr_iterator_type* iterator);
const char* UNI_chr_iterator_cp_get_addr(const UNI_chr_iterator_type* iterator);
int UNI_chr_iterator_cp_is_valid_chr(const UNI_chr_iterator_type* iterator);
int UNI_chr_iterator_cp_erase(UNI_chr_iterator_type* iterator);
int UNI_chr_byte_count(const char* text, std::uint16_t codePage);
int UNI_str_toupper_cp(char* text, std::uint32_t capacity, std::uint16_t codePage);
