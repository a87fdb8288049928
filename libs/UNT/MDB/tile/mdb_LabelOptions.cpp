// The label options applied to a decoded label: two-part names, highway shields, marked parts
// and the host's elevation and depth conversions.

#include "UNT/MDB/tile/mdb_Label.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr char gcOptionsAlternative = 0x1D;

// Moves the bytes from `from` (up to its NUL) to `to`.
void OptionsMoveDown(char* to, const char* from)
{
    std::memmove(to, from, std::strlen(from) + 1);
}

// Step 1: the two parts around 0x1D.
void OptionsTwoParts(char* text, std::uint32_t options)
{
    char* mark = std::strchr(text, gcOptionsAlternative);
    if (mark)
    {
        if (options & (MDB_LBL_SECOND_PART | MDB_LBL_ONLY_SECOND))
            OptionsMoveDown(text, mark + 1);
        else
            *mark = '\0';
    }
    else if (options & MDB_LBL_ONLY_SECOND)
        text[0] = '\0';
}

bool OptionsHasPartStart(const char* text)
{
    return std::strchr(text, 0x1B) || std::strchr(text, 0x1E);
}

// Step 2: a leading shield code replaced by its text.
void OptionsShield(char* text, std::uint32_t capacity, std::uint32_t options)
{
    const char* shield = " ";
    if ((options & MDB_LBL_SHIELD_SPACE) == 0)
        shield = mdb_get_icon_txt(static_cast<std::uint8_t>(text[0]),
                                  (options & MDB_LBL_LONG_SHIELDS) == 0);
    if (!shield || !*shield)
        return;
    const std::uint32_t limit = capacity - 1;
    const auto shield_length =
        std::min<std::uint32_t>(static_cast<std::uint32_t>(std::strlen(shield)), limit);
    const auto rest_length = static_cast<std::uint32_t>(std::strlen(text + 1));
    const std::uint32_t kept = std::min(rest_length, limit - shield_length);
    std::memmove(text + shield_length, text + 1, kept);
    std::memcpy(text, shield, shield_length);
    text[shield_length + kept] = '\0';
    if (shield_length == 0 || OptionsHasPartStart(text))
        return;
    if ((options & MDB_LBL_SHIELD_MARK) == 0)
    {
        if (options & MDB_LBL_SHIELD_SPACE)
            text[shield_length - 1] = 0x1E;
        return;
    }
    // Nothing follows (or the shield text fills the text): the mark takes its last byte.
    if (kept == 0)
    {
        text[shield_length - 1] = 0x1B;
        return;
    }
    // Otherwise it is inserted after the shield text, cutting the last byte when full.
    const std::uint32_t moved = std::min(kept, limit - shield_length - 1);
    std::memmove(text + shield_length + 1, text + shield_length, moved);
    text[shield_length] = 0x1B;
    text[shield_length + 1 + moved] = '\0';
}

// Option 0x2: keep only the marked part.
void OptionsMarkedPart(char* text)
{
    char* mark = std::strpbrk(text, "\x1B\x1E\x1C\x1F");
    if (!mark)
        return;
    if (*mark == 0x1C || *mark == 0x1F)
    {
        *mark = '\0';
        return;
    }
    char* target = mdb_lbl_is_shield(text[0]) ? text + 1 : text;
    char* end = mark + 1 + std::strcspn(mark + 1, "\x1C\x1F");
    const auto length = static_cast<std::size_t>(end - (mark + 1));
    std::memmove(target, mark + 1, length);
    target[length] = '\0';
}

// Option 0x40000: keep the part after 0x1C, or from 0x1F.
void OptionsAfterMark(char* text)
{
    if (char* mark = std::strchr(text, 0x1C))
        OptionsMoveDown(text, mark + 1);
    else if (char* value = std::strchr(text, 0x1F))
    {
        *value = ' ';
        OptionsMoveDown(text, value);
    }
    else
        text[0] = '\0';
}

// Options 0x200 and 0x2000: each 0x1F with the rest of the text to the host.
void OptionsMarkedValues(char* text, std::uint32_t capacity, std::uint32_t options, bool depth)
{
    const bool metric = (options & MDB_LBL_SHIELD_SPACE) == 0;
    for (std::uint32_t i = 0; i < capacity && text[i]; ++i)
        if (text[i] == 0x1F)
        {
            if (depth)
                mdb_cnvt_dpth_str(text + i, capacity - i, metric);
            else
                mdb_cnvt_elev_str(text + i, capacity - i, metric);
        }
        else if (text[i] == 0x1E)
            text[i] = ' ';
}

// The default: part markers removed, value and part-start markers as spaces.
void OptionsPlain(char* text)
{
    char* out = text;
    for (const char* c = text; *c; ++c)
    {
        if (*c == 0x1B || *c == 0x1C)
            continue;
        *out++ = (*c == 0x1E || *c == 0x1F) ? ' ' : *c;
    }
    *out = '\0';
}
} // namespace

int mdb_lbl_apply_options(MDB_srt_wa_tag_type*, char* text, std::uint32_t capacity,
                          std::uint32_t options)
{
    if (!text || capacity == 0)
        return 0;
    // A text without control bytes changes only under the options that empty it or hand it
    // to the host.
    const char* c = text;
    while (static_cast<unsigned char>(*c) >= 0x20)
        ++c;
    if (*c == '\0' && (options & (MDB_LBL_ONLY_SECOND | MDB_LBL_ELEVATION | MDB_LBL_DEPTH |
                                  MDB_LBL_AFTER_MARK)) == 0)
        return 0;
    if ((options & MDB_LBL_KEEP_PARTS) == 0)
        OptionsTwoParts(text, options);
    if ((options & MDB_LBL_SHIELD_TEXT) && mdb_lbl_is_shield(text[0]))
        OptionsShield(text, capacity, options);
    const bool metric = (options & MDB_LBL_SHIELD_SPACE) == 0;
    if (options & MDB_LBL_ELEVATION)
        mdb_cnvt_elev_str(text, capacity, metric);
    else if (options & MDB_LBL_DEPTH)
        mdb_cnvt_dpth_str(text, capacity, metric);
    else if (options & MDB_LBL_SHIELD_SPACE)
        OptionsMarkedPart(text);
    else if (options & MDB_LBL_AFTER_MARK)
        OptionsAfterMark(text);
    else if (options & MDB_LBL_MARKED_ELEVATION)
        OptionsMarkedValues(text, capacity, options, false);
    else if (options & MDB_LBL_MARKED_DEPTH)
        OptionsMarkedValues(text, capacity, options, true);
    else if ((options & (MDB_LBL_KEEP_PARTS | MDB_LBL_SHIELD_MARK)) == 0)
        OptionsPlain(text);
    return 0;
}
