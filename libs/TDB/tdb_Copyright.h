#pragma once
// The copyright lines of a map product: a set of entries unique by text, ordered by text
// (character codes compared; on a tie the shorter text first).

#include <cstdint>
#include <set>
#include <string>

namespace bin
{
class istream;
}

namespace tdb
{
// The line the catalogue shows for a product whose file names no copyright.
const std::wstring& DefaultCopyrightText();

class Copyright_t
{
public:
    class CopyrightInfo_t
    {
    public:
        // The flags of a text alone: bits 1+9 and bit 8 set, bits 2+9 set when the text
        // names the maker ("Orvelt", case-sensitive), value 0.
        explicit CopyrightInfo_t(const std::wstring& text);
        // Note the argument order.
        CopyrightInfo_t(const std::wstring& text, bool flagBit0, bool flagBit8, bool flagBits1And9,
                        bool flagBits2And9, bool flagBit10, bool flagBit11, float value);
        // From the flag word of a flagged copyright record.
        CopyrightInfo_t(const std::wstring& text, std::uint32_t flags);

        // Shown in the product's copyright list: bit 8 set and bit 0 clear.
        bool IsShown() const { return mFlagBit8 && !mFlagBit0; }

        bool mFlagBits2And9;
        bool mFlagBits1And9;
        bool mFlagBit11;
        bool mFlagBit10;
        bool mFlagBit0;
        bool mFlagBit8;
        std::wstring mText;
        float mValue;
    };

    struct TextOrder_t
    {
        bool operator()(const CopyrightInfo_t& a, const CopyrightInfo_t& b) const
        {
            return a.mText < b.mText;
        }
    };
    using Entries_t = std::set<CopyrightInfo_t, TextOrder_t>;

    virtual ~Copyright_t() = default;

    // An entry with the flags of a text alone; a text already present changes nothing.
    void AddCopyright(const std::wstring& text);
    // AddCopyright of the text of every shown entry of the other list, in its order.
    void AddShownCopyrights(const Copyright_t& other);
    // Adds the entry unless its text is present.
    void Add(const CopyrightInfo_t& entry) { mEntries.insert(entry); }

    // Empties the set, then reads one plain ('C') or flagged ('D') copyright record with
    // the stream's encoding. Throws BadProductInstallation_t for a record of another type
    // ("Invalid copyright record type"), a flag word without its text ("Error reading
    // copyright string") and a record cut short ("Error reading record").
    virtual void Read(bin::istream& in);

    const Entries_t& Entries() const { return mEntries; }
    bool Empty() const { return mEntries.empty(); }

private:
    Entries_t mEntries;
};
} // namespace tdb
