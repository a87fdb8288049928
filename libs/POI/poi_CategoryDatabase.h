#pragma once
// The points of one category, each under a name no other point of the category has, walked in
// the order of the names. Names follow the geographic database's rules for waypoint names
// (odb::Name_t, odb::Database_t::wpt_unique_key), so that the file holds what a database of
// the category's waypoints would: blanks around a name are dropped; names that differ only in
// letter case are the same name; a repeated name is numbered ("Cafe", "Cafe1", "Cafe2", ...),
// going on from the last number that name took; a point without a name gets the category's
// next name ("Cafes001"). The order is that of the names' upper-cased keys, character by
// character. No source text is longer than gcMaxCsvRecordBytes, so a name is never cut but
// to make room for its number.
//
// The points are kept in their file form, packed into large blocks: nothing is allocated per
// point, and a name needs converting only when it holds more than ASCII. The names are made
// unique when the points are complete: they are sorted first, and only when two share a key,
// or one has no name, are they named one after the other as the database would have named
// them on insertion, and sorted again.

#include "POI/poi_Point.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace poi
{
class CategoryDatabase_t : public PointListIntf_t
{
public:
    // The category's name: the points without a name are named after it.
    explicit CategoryDatabase_t(const std::wstring& name);
    ~CategoryDatabase_t() override;
    CategoryDatabase_t(const CategoryDatabase_t&) = delete;
    CategoryDatabase_t& operator=(const CategoryDatabase_t&) = delete;

    using PointListIntf_t::Add;
    using PointListIntf_t::ForEach;

    // Keeps the point. Its texts must be UTF-8 (the readers check them); more than gcMaxPhones
    // phone numbers are not kept. Not after Complete.
    void Add(const PointView_t& point) override;
    std::uint32_t Count() const override { return mCount; }
    // In the order of the names; only after Complete.
    void ForEach(const std::function<void(const PointView_t&)>& visit) const override;

    // Gives each point its unique name and puts them in the order of the names. Calls poll
    // now and then, so that a long category can be stopped: what poll throws ends the call,
    // leaving the category incomplete until Reset.
    void Complete(const std::function<void()>& poll = {});
    // Empties the category for the points of another, keeping the memory it has taken.
    void Reset(const std::wstring& name);

private:
    // One point. Its texts lie one after the other in a block: the name's key, the name, the
    // comment, the street address and the phone numbers, each of these with a NUL after it.
    struct Entry_t
    {
        const char* mTexts = nullptr;
        double mProximity = 0.0;
        geo::Position_t mPosition;
        std::uint32_t mKeyBytes = 0;
        std::uint32_t mNameBytes = 0;
        std::uint32_t mCommentBytes = 0;
        std::uint32_t mStreetBytes = 0;
        // Where the numbering of this point's name goes on; 0 until it is first repeated.
        std::int32_t mNextNumber = 0;
        bool mHasProximity = false;
        std::uint8_t mPhones = 0;
    };

    // Eight bytes of a key and the entry it belongs to, as the sort takes them.
    struct SortItem_t
    {
        std::uint64_t mBytes;
        std::uint32_t mEntry;
    };

    // A name and its key, both UTF-8.
    struct Name_t
    {
        std::string mText;
        std::string mKey;
    };

    // The name of a text as the database makes it: blanks around it dropped, its key.
    static void MakeName(std::string_view text, Name_t& name);
    // The name with the number after as much of it as leaves room for the number.
    static void NumberedName(const std::string& text, int number, Name_t& name);

    // Sorts the entries by their keys; false when two share one.
    bool SortByKey(const std::function<void()>& poll);
    // Names the entries in the order they came, as the database names waypoints inserted
    // one after another.
    void NameOneByOne(const std::function<void()>& poll);
    // The category's next name no entry named so far has.
    void NewName(Name_t& name);
    // The entry named so far that holds the key, or npos.
    std::size_t Find(std::string_view key, std::uint32_t hash) const;
    void Index(std::uint32_t entry, std::uint32_t hash);

    // Gives the entry another name.
    void Rename(Entry_t& entry, const Name_t& name);
    char* Room(std::size_t bytes);
    Entry_t& At(std::size_t entry)
    {
        return mEntries[entry / gcChunkEntries][entry % gcChunkEntries];
    }
    const Entry_t& At(std::size_t entry) const
    {
        return mEntries[entry / gcChunkEntries][entry % gcChunkEntries];
    }
    std::string_view Key(std::size_t entry) const
    {
        return std::string_view(At(entry).mTexts, At(entry).mKeyBytes);
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    // Entries come in chunks, so that none moves as they grow.
    static constexpr std::size_t gcChunkEntries = 4096;

    // The category's name cut to leave room for three digits.
    std::string mPrefix;
    std::uint32_t mNextNewName = 1;

    std::vector<std::unique_ptr<Entry_t[]>> mEntries;
    std::uint32_t mCount = 0;
    bool mUnnamed = false; // an entry has no name
    bool mComplete = true;
    // The blocks of texts with their sizes, and the one being filled.
    std::vector<std::pair<std::unique_ptr<char[]>, std::size_t>> mBlocks;
    std::size_t mBlock = 0;
    char* mFree = nullptr;
    std::size_t mFreeBytes = 0;
    // The entries in the order of their keys, and what the sort works in.
    std::vector<SortItem_t> mSortItems;
    std::vector<SortItem_t> mSortScratch;
    // While naming one by one: open addressing over the keys named so far, the key's hash in
    // the high half, entry + 1 in the low one, 0 for a free slot; never more than half full.
    std::vector<std::uint64_t> mSlots;

    Name_t mName;
    Name_t mCandidate;
};
} // namespace poi
