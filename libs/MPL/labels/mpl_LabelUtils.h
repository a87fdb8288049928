#pragma once
// What the engine's label callbacks share: the generic label tables, their look-up, the
// localized texts of their labels and the per-thread strings that keep a returned text alive.
//
// A generic label table maps a key, type << 16 | sub-type, to the English text of a label of
// the string table "MPL"; the text shown is its translation in the application's encoding
// (win::AppEncoding), or the English text itself when the table has none. The translations
// are worked out once per table, on its first use: the application's language and encoding
// are read once per process (win_Locale.h).
//
// A routine that hands out a text keeps it in its own string of the calling thread, so the
// text stays valid until that thread calls the same routine again; other routines and other
// threads leave it alone. A thread's strings are deleted when the thread ends, the rest at
// process exit.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mpl
{
constexpr std::uint32_t GenericLabelKey(std::uint16_t type, std::uint8_t subtype)
{
    return std::uint32_t{type} << 16 | subtype;
}

// One entry of a table; a null label stands for the empty text.
struct GenericLabel_t
{
    std::uint32_t key;
    const char* label;
};

// A row as the tables are written: the types first to last, each with the sub-types first to
// last.
struct GenericLabelRow_t
{
    std::uint16_t firstType, lastType;
    std::uint8_t firstSubtype, lastSubtype;
    const char* label;
};

// The empty text of a row.
inline constexpr const char* gcGenericLabelEmpty = nullptr;

constexpr std::size_t GenericLabelCount(std::span<const GenericLabelRow_t> rows)
{
    std::size_t count = 0;
    for (const GenericLabelRow_t& row : rows)
        count += std::size_t{row.lastType - row.firstType + 1u} *
                 (row.lastSubtype - row.firstSubtype + 1u);
    return count;
}

// The rows as entries sorted by key; N is GenericLabelCount(rows).
template <std::size_t N>
constexpr std::array<GenericLabel_t, N> ExpandGenericLabels(std::span<const GenericLabelRow_t> rows)
{
    std::array<GenericLabel_t, N> entries{};
    std::size_t at = 0;
    for (const GenericLabelRow_t& row : rows)
        for (unsigned type = row.firstType; type <= row.lastType; ++type)
            for (unsigned subtype = row.firstSubtype; subtype <= row.lastSubtype; ++subtype)
                entries[at++] = {GenericLabelKey(static_cast<std::uint16_t>(type),
                                                 static_cast<std::uint8_t>(subtype)),
                                 row.label};
    std::sort(entries.begin(), entries.end(),
              [](const GenericLabel_t& a, const GenericLabel_t& b) { return a.key < b.key; });
    return entries;
}

// Whether sorted entries hold each key once.
constexpr bool GenericLabelKeysUnique(std::span<const GenericLabel_t> entries)
{
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i - 1].key >= entries[i].key)
            return false;
    return true;
}

// A table: its entries sorted by key and its default label.
struct GenericLabelTable_t
{
    std::span<const GenericLabel_t> entries;
    const char* defaultLabel;
};

// The texts of a table's labels in the application's encoding, indexed by type.
class GenericLabels_t
{
public:
    // Loads the translation of every label of the table.
    explicit GenericLabels_t(const GenericLabelTable_t& table);

    // The label of the type and sub-type: the entry of the pair, else the type's own entry
    // (sub-type 0), else the default; null when the entry met stands for the empty text.
    const std::string* Find(std::uint16_t type, std::uint8_t subtype) const;

private:
    // What an entry holds.
    enum class Slot_t : std::uint8_t
    {
        Label,
        Empty,
        // The default label: counts as no entry.
        Default
    };

    // The entry that answers the type and sub-type after both passes; null: the default.
    const Slot_t* FindSlot(std::uint16_t type, std::uint8_t subtype) const;

    // Per type, its block of 256 bytes in mPlaces (gcNoBlock: the type has no entry) and the
    // place in mSlots of its first entry; byte s of a block is 1 + the answering entry of
    // sub-type s counted from the type's first, or 0 for the default, so a look-up is three
    // reads. mTexts holds the entries' texts at the same places as mSlots.
    static constexpr std::uint16_t gcNoBlock = 0xFFFF;
    std::vector<std::uint16_t> mBlocks;
    std::vector<std::uint16_t> mFirst;
    std::vector<std::uint8_t> mPlaces;
    std::vector<Slot_t> mSlots;
    std::vector<std::string> mTexts;
    std::string mDefault;
};

// The translation of an English text of the string table "MPL" in the application's encoding.
std::string LocalizedLabel(const char* english);

// The routines that hand out texts, each with its own strings.
enum class LabelRoutine_t : std::uint8_t
{
    GenericArea,
    GenericLine,
    GenericPoint,
    IconText
};

// The routine's string of the calling thread.
std::string& LabelText(LabelRoutine_t routine);
// Copies the text into the routine's string of the calling thread and returns its characters.
const char* KeepLabelText(LabelRoutine_t routine, const std::string& text);
} // namespace mpl
