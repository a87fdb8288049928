// Copies arbitrary bytes as a trail's UTF-8 text into a field: the first byte gives the field's
// size (1 to 256), the rest, up to its first NUL, is the text, held in a buffer of exactly its
// length and terminator so that any read past it is caught. The copy must be terminated
// inside the field, be a prefix of the text made of whole characters, and the answer must be
// the text's length.
#include "fuzz_Target.h"

#include "UNT/MDB/sql/mdb_NamedTrail.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

KELVANE_FUZZ_TARGET(SqlTextCopy, data, size)
{
    if (size == 0)
        return 0;
    const std::uint32_t fieldSize = static_cast<std::uint32_t>(data[0]) + 1;
    const char* const bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = strnlen(bytes, size - 1);
    const std::unique_ptr<char[]> text(new char[length + 1]);
    std::memcpy(text.get(), bytes, length);
    text[length] = '\0';
    const std::unique_ptr<char[]> field(new char[fieldSize]);

    if (copy_sql_string(text.get(), field.get(), fieldSize) != length)
        std::abort();
    const std::size_t copied = strnlen(field.get(), fieldSize);
    if (copied == fieldSize || std::memcmp(field.get(), text.get(), copied) != 0)
        std::abort();
    // The copy is whole characters: each lead byte followed by all its continuation bytes.
    for (std::size_t at = 0; at < copied;)
    {
        const auto lead = static_cast<unsigned char>(field[at]);
        const std::size_t n = lead < 0x80   ? 1
                              : lead < 0xC0 ? 0
                              : lead < 0xE0 ? 2
                              : lead < 0xF0 ? 3
                                            : 4;
        if (n == 0 || at + n > copied)
            std::abort();
        for (std::size_t i = 1; i < n; ++i)
            if ((static_cast<unsigned char>(field[at + i]) & 0xC0) != 0x80)
                std::abort();
        at += n;
    }
    return 0;
}
