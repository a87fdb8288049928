#pragma once
// Map texts and system text. Map texts are narrow text in the map's code page (a Windows code
// page number; one that no table here knows is read as 1252). System text is the host's wide
// text: wchar_t, 4-byte UTF-32 characters. Its code page is win::AppCodePage(), 1200: in this
// system 1200 names that UTF-32 text, not UTF-16. Conversions happen in place in the caller's
// buffer; a text that does not fit is cut at a whole character. Each thread keeps its own
// converters from the code pages it meets, until it ends. Nothing here throws.

#include <cstdint>

// The invalid code page number.
std::uint16_t mdb_get_inv_cpage();
// Bytes per character of system text: 4. Callers clear "2 x width" bytes for an empty text.
std::uint32_t mdb_get_sys_char_wdth();
// The code page of system text (1200).
std::uint16_t mdb_syc_cp();

// Whether the byte leads a double-byte character of the code page: 932 for 0x81-0x9F and
// 0xE0-0xFC; 936, 949 and 950 for 0x81-0xFE. Other code pages have none.
bool mdb_is_lead_byte(std::uint16_t codePage, std::uint8_t byte);

// Converts the NUL-terminated text in the code page, held in the buffer, to system text in
// place: the buffer is cleared and at most capacity / 4 - 1 wide characters are written, then
// a wide NUL. Text in the system code page is left as it is; text with bytes that are invalid
// in the code page becomes empty. Returns 1.
int mdb_cnvt_str_to_sys_frmt(char* text, std::uint32_t capacity, std::uint16_t codePage);
// Converts the wide NUL-terminated system text held in the buffer to the code page in place
// (characters the code page lacks replaced lossily): the buffer is cleared and at most
// capacity - 1 bytes are written. Returns 1.
int mdb_cnvt_str_from_sys_frmt(char* text, std::uint32_t capacity, std::uint16_t codePage);

// The index-th character of the text converted to wide text; 0 beyond its end. Text in the
// system code page is read as wide text.
wchar_t mdb_get_chr(const char* text, std::uint32_t index, std::uint16_t codePage);
// The length of the text in bytes (wide text in the system code page: 4 per character).
std::uint32_t mdb_strlen_cp(const char* text, std::uint16_t codePage);

// Whether the byte at the position is NUL; mdb_sys_null_term puts a NUL there.
bool mdb_sys_is_strn_null_term(const char* text, std::uint32_t length);
void mdb_sys_null_term(char* text, std::uint32_t length);
// Copies at most length bytes (up to the source's NUL) and, for a length above 1, puts a NUL
// in the last byte.
void mdb_sys_strncpy(char* target, const char* source, std::uint32_t length);

// With a source: allocates size bytes (std::malloc; the caller frees *allocation), clears them,
// copies at most size - 1 bytes of the source and, for a size above 2, puts a NUL at size - 2;
// *text points at the copy. Without a source both are null. 1, or 0 when the allocation fails.
[[nodiscard]] int mdb_setup_str_cnv_buf(const char* source, char** allocation, std::uint32_t size,
                                        char** text);
