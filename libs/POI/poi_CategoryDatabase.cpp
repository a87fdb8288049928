/*
 * Packs points as they arrive into entries over shared text blocks, then sorts them by key and
 * settles their names in one closing step. Add copies each point's texts into memory taken from
 * Room and fills an Entry_t. Complete sorts the keys with SortByKey and, if a name is missing or
 * held twice, runs NameOneByOne over the entries in order of arrival and sorts again. ForEach then
 * walks mSortItems. The order of calls is Reset (or construction), Add, Complete, ForEach;
 * mComplete guards it, and Reset goes back to the first block and chunk without freeing them.
 */
#include "POI/poi_CategoryDatabase.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "ODB/core/odb_Name.h"
#include "POI/poi_CsvReader.h"
#include "POI/poi_OpfFormat.h"
#include "POI/poi_Utf8.h"
#include "UTL/utl_Trim.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>
#include <utility>

namespace poi
{
namespace
{
// Names are never cut: no source field is longer than a CSV record.
const std::size_t gcMaxNameLength = gcMaxCsvRecordBytes;
const std::size_t gcBlockBytes = 1024 * 1024;
// Entries sorted or named between two polls of a stop request.
const std::size_t gcEntriesPerPoll = 64 * 1024;

// The characters the database trims off a name that are ASCII.
bool IsAsciiBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::uint32_t HashOf(std::string_view key)
{
    return static_cast<std::uint32_t>(std::hash<std::string_view>()(key));
}

// Eight of the key's bytes from depth on, the first of them highest, zero past its end.
std::uint64_t KeyBytes(std::string_view key, std::size_t depth)
{
    if (depth + 8 <= key.size())
    {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, key.data() + depth, sizeof bytes);
        static_assert(std::endian::native == std::endian::little);
        // Swapped so that the first byte weighs most: comparing two numbers then gives the same
        // result as comparing the bytes in order.
        return __builtin_bswap64(bytes);
    }
    std::uint64_t bytes = 0;
    // Zeros past the end put a key before any longer one that starts with it: CAFE gives
    // 0x4341464500000000, CAFE1 gives 0x4341464531000000.
    for (std::size_t i = 0; i < 8; ++i)
        bytes =
            bytes << 8 | (depth + i < key.size() ? static_cast<unsigned char>(key[depth + i]) : 0u);
    return bytes;
}

// Sorts the items by their bytes, a byte at a time from the lowest (a pass where all items
// share the byte is skipped); scratch holds as many items.
template <class SortItem_t>
void SortByBytes(SortItem_t* items, std::size_t count, SortItem_t* scratch)
{
    if (count < 256)
    {
        std::sort(items, items + count,
                  [](const SortItem_t& a, const SortItem_t& b) { return a.mBytes < b.mBytes; });
        return;
    }
    SortItem_t* from = items;
    SortItem_t* to = scratch;
    for (int shift = 0; shift < 64; shift += 8)
    {
        std::array<std::size_t, 256> starts{};
        for (std::size_t i = 0; i < count; ++i)
            ++starts[(from[i].mBytes >> shift) & 0xFF];
        if (starts[(from[0].mBytes >> shift) & 0xFF] == count)
            continue;
        std::size_t start = 0;
        // Turns counts into start positions: counts 2, 0, 3 become 0, 2, 2.
        for (std::size_t& bucket : starts)
            start += std::exchange(bucket, start);
        // Walking from front to back keeps items with the same byte in the order of the earlier
        // passes, which sorting from the lowest byte up depends on.
        for (std::size_t i = 0; i < count; ++i)
            to[starts[(from[i].mBytes >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + count, items);
}
} // namespace

CategoryDatabase_t::CategoryDatabase_t(const std::wstring& name)
{
    Reset(name);
}

CategoryDatabase_t::~CategoryDatabase_t() = default;

void CategoryDatabase_t::Reset(const std::wstring& name)
{
    // As the database names its own: its name as a record name, cut to leave room for three
    // digits.
    mPrefix = glo::Utf8(odb::Name_t(name).Str().substr(0, gcMaxNameLength - 3));
    mNextNewName = 1;
    mCount = 0;
    mUnnamed = false;
    // An empty category counts as complete: ForEach visits nothing, and the first Add clears the
    // flag.
    mComplete = true;
    mBlock = 0;
    // Old texts stay in the blocks and are written over; with mCount at 0 no entry that points to
    // them is read.
    mFree = mBlocks.empty() ? nullptr : mBlocks.front().first.get();
    mFreeBytes = mBlocks.empty() ? 0 : mBlocks.front().second;
    mSortItems.clear();
}

void CategoryDatabase_t::MakeName(std::string_view text, Name_t& name)
{
    if (IsAscii(text))
    {
        const auto first = std::find_if_not(text.begin(), text.end(), IsAsciiBlank);
        const auto last = std::find_if_not(text.rbegin(), text.rend(), IsAsciiBlank).base();
        // In a blank text first is the end and last the beginning, so the name is made empty
        // instead of from a reversed range.
        name.mText.assign(first, first < last ? last : first);
        name.mKey.resize(name.mText.size());
        std::transform(name.mText.begin(), name.mText.end(), name.mKey.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
        return;
    }
    // As odb::Name_t: trimmed of every white space, upper-cased in the neutral locale.
    std::wstring wide = glo::FromUtf8(std::string(text));
    utl::TrimBeginEndSpace(wide, win::SystemEncoding());
    name.mKey = glo::Utf8(glo::toupperstr(wide, win::SystemEncoding()));
    name.mText = glo::Utf8(wide);
}

void CategoryDatabase_t::NumberedName(const std::string& text, int number, Name_t& name)
{
    // As odb::NumberedWptKey.
    const std::string digits = std::to_string(number);
    const std::size_t room = gcMaxNameLength > digits.size() ? gcMaxNameLength - digits.size() : 0;
    // ASCII can be cut at any byte; other text is cut as wide characters, so that no UTF-8
    // sequence is split.
    if (IsAscii(text))
        MakeName(text.substr(0, std::min(room, text.size())) + digits, name);
    else
        MakeName(glo::Utf8(glo::FromUtf8(text).substr(0, room)) + digits, name);
}

void CategoryDatabase_t::Add(const PointView_t& point)
{
    glo::Assert(mCount == 0 || !mComplete, __FILE__, __LINE__);
    mComplete = false;
    MakeName(point.mName, mName);
    mUnnamed = mUnnamed || mName.mText.empty();
    // The database keeps a description without its trailing spaces.
    std::string_view comment = point.mComment;
    // For a comment of nothing but spaces find_last_not_of gives npos, and npos + 1 wraps to 0,
    // leaving it empty.
    comment = comment.substr(0, comment.find_last_not_of(' ') + 1);
    const std::size_t phones = std::min<std::size_t>(point.mPhones.size(), gcMaxPhones);
    std::size_t bytes =
        mName.mKey.size() + mName.mText.size() + comment.size() + point.mStreetAddress.size() + 4;
    for (std::size_t i = 0; i < phones; ++i)
        bytes += point.mPhones[i].size() + 1;
    // True when the chunks so far are full, as with 4096 points in one chunk; after Reset the kept
    // chunks are used again first.
    if (mCount / gcChunkEntries == mEntries.size())
        mEntries.push_back(std::make_unique_for_overwrite<Entry_t[]>(gcChunkEntries));
    Entry_t& entry = At(mCount++);
    // A chunk kept over Reset still holds the values of an earlier point, and a stale mNextNumber
    // would upset the numbering.
    entry = Entry_t();
    char* at = Room(bytes);
    entry.mTexts = at;
    const auto put = [&at](std::string_view text)
    {
        std::copy(text.begin(), text.end(), at);
        at[text.size()] = '\0';
        at += text.size() + 1;
    };
    // Key, Rename and ForEach find the texts by this order, so it cannot change here alone.
    put(mName.mKey);
    put(mName.mText);
    put(comment);
    put(point.mStreetAddress);
    for (std::size_t i = 0; i < phones; ++i)
        put(point.mPhones[i]);
    entry.mKeyBytes = static_cast<std::uint32_t>(mName.mKey.size());
    entry.mNameBytes = static_cast<std::uint32_t>(mName.mText.size());
    entry.mCommentBytes = static_cast<std::uint32_t>(comment.size());
    entry.mStreetBytes = static_cast<std::uint32_t>(point.mStreetAddress.size());
    entry.mPosition = point.mPosition;
    entry.mHasProximity = point.mProximity.IsKnown();
    entry.mProximity = entry.mHasProximity ? point.mProximity.Value() : 0.0;
    entry.mPhones = static_cast<std::uint8_t>(phones);
}

void CategoryDatabase_t::Rename(Entry_t& entry, const Name_t& name)
{
    // Into a block of its own, with the rest of the texts after it.
    const char* rest = entry.mTexts + entry.mKeyBytes + entry.mNameBytes + 2;
    const char* end = rest + entry.mCommentBytes + entry.mStreetBytes + 2;
    for (std::size_t phone = 0; phone < entry.mPhones; ++phone)
        end += std::strlen(end) + 1;
    const auto restBytes = static_cast<std::size_t>(end - rest);
    // Room may grow mBlocks, but only the pointers to the blocks move, so rest stays valid. The
    // old copy of the texts lies unused until Reset.
    char* at = Room(name.mKey.size() + name.mText.size() + 2 + restBytes);
    entry.mTexts = at;
    for (const std::string* text : {&name.mKey, &name.mText})
    {
        std::memcpy(at, text->data(), text->size());
        at[text->size()] = '\0';
        at += text->size() + 1;
    }
    std::memcpy(at, rest, restBytes);
    entry.mKeyBytes = static_cast<std::uint32_t>(name.mKey.size());
    entry.mNameBytes = static_cast<std::uint32_t>(name.mText.size());
}

void CategoryDatabase_t::ForEach(const std::function<void(const PointView_t&)>& visit) const
{
    glo::Assert(mComplete, __FILE__, __LINE__);
    std::array<std::string_view, gcMaxPhones> phones;
    for (const SortItem_t& item : mSortItems)
    {
        const Entry_t& entry = At(item.mEntry);
        const char* at = entry.mTexts + entry.mKeyBytes + 1;
        const std::string_view name(at, entry.mNameBytes);
        at += entry.mNameBytes + 1;
        const std::string_view comment(at, entry.mCommentBytes);
        at += entry.mCommentBytes + 1;
        const std::string_view street(at, entry.mStreetBytes);
        at += entry.mStreetBytes + 1;
        for (std::size_t i = 0; i < entry.mPhones; ++i)
        {
            phones[i] = std::string_view(at);
            at += phones[i].size() + 1;
        }
        // The views point into the blocks and into phones, which the next point overwrites: visit
        // must copy what it wants to keep.
        visit(PointView_t{entry.mPosition, name, comment,
                          entry.mHasProximity ? glo::Optional_t<double>(entry.mProximity)
                                              : glo::Optional_t<double>(),
                          street, std::span<const std::string_view>(phones.data(), entry.mPhones)});
    }
}

void CategoryDatabase_t::Complete(const std::function<void()>& poll)
{
    if (mComplete)
        return;
    const std::function<void()> noPoll = [] {};
    // Calling an empty std::function throws, so an empty poll is replaced by one that does
    // nothing.
    const std::function<void()>& polled = poll ? poll : noPoll;
    if (!SortByKey(polled) || mUnnamed)
    {
        NameOneByOne(polled);
        SortByKey(polled);
    }
    mComplete = true;
}

bool CategoryDatabase_t::SortByKey(const std::function<void()>& poll)
{
    // By the keys' bytes, eight at a time: the entries are sorted by their first eight bytes,
    // then each run that shares them by the next eight, and so on. Keys hold no NUL: where all
    // keys of a run have ended, they are one key.
    bool unique = true;
    std::vector<SortItem_t>& items = mSortItems;
    items.resize(mCount);
    mSortScratch.resize(mCount);
    for (std::uint32_t i = 0; i < mCount; ++i)
        items[i].mEntry = i;
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> runs;
    if (mCount > 1)
        runs.emplace_back(0, mCount, 0);
    std::size_t sorted = 0;
    while (!runs.empty())
    {
        const auto [first, last, depth] = runs.back();
        runs.pop_back();
        // Each entry once per level of the runs it lies in.
        if ((sorted += last - first) >= gcEntriesPerPoll)
        {
            sorted = 0;
            poll();
        }
        bool ended = true;
        for (std::size_t i = first; i < last; ++i)
        {
            items[i].mBytes = KeyBytes(Key(items[i].mEntry), depth);
            ended = ended && items[i].mBytes == 0;
        }
        // The keys of a run agree in all bytes before depth, so if none has bytes left they are
        // equal. Two CAFE share their first eight bytes, come back at depth 8 and give only zeros.
        if (ended)
        {
            unique = false;
            continue;
        }
        SortByBytes(items.data() + first, last - first, mSortScratch.data());
        for (std::size_t run = first; run < last;)
        {
            std::size_t end = run + 1;
            while (end < last && items[end].mBytes == items[run].mBytes)
                ++end;
            // Items alone with their bytes are in their final place; the others still tie and are
            // compared eight bytes further on.
            if (end - run > 1)
                runs.emplace_back(run, end, depth + 8);
            run = end;
        }
    }
    return unique;
}

void CategoryDatabase_t::NameOneByOne(const std::function<void()>& poll)
{
    // As odb::Database_t::wpt_unique_key on each insertion: a point without a name gets the
    // category's next name; a name another point holds is numbered from where the numbering
    // of that name stopped.
    mSlots.assign(std::bit_ceil(std::max<std::size_t>(1024, 2 * std::size_t{mCount})), 0);
    mNextNewName = 1;
    for (std::uint32_t i = 0; i < mCount; ++i)
    {
        if (i % gcEntriesPerPoll == gcEntriesPerPoll - 1)
            poll();
        Entry_t& entry = At(i);
        mName.mKey.assign(entry.mTexts, entry.mKeyBytes);
        mName.mText.assign(entry.mTexts + entry.mKeyBytes + 1, entry.mNameBytes);
        const Name_t* chosen = &mName;
        if (mName.mText.empty())
            NewName(mName);
        std::uint32_t hash = HashOf(chosen->mKey);
        if (const std::size_t holder = Find(chosen->mKey, hash); holder != npos)
        {
            int number = std::max(1, At(holder).mNextNumber);
            // The condition also sets hash, so on leaving the loop it belongs to the candidate
            // that Index files below. For Cafe three times, the second takes Cafe1; the third
            // starts at 1, finds that taken and becomes Cafe2.
            for (NumberedName(mName.mText, number, mCandidate);
                 Find(mCandidate.mKey, hash = HashOf(mCandidate.mKey)) != npos;)
                NumberedName(mName.mText, ++number, mCandidate);
            // The holder keeps the number just taken, not the one after it; the next repeat tries
            // it once more and moves on.
            At(holder).mNextNumber = number;
            chosen = &mCandidate;
        }
        // An entry without a name was given one in mName itself, so chosen alone does not show the
        // change.
        if (chosen != &mName || entry.mNameBytes == 0)
            Rename(entry, *chosen);
        // Must follow Rename, since Find compares with the key stored in the entry.
        Index(i, hash);
    }
    mSlots = std::vector<std::uint64_t>();
}

void CategoryDatabase_t::NewName(Name_t& name)
{
    // As odb::Database_t::wpt_new_key.
    for (;;)
    {
        char digits[16];
        // Three digits are the least, not the limit: 7 gives 007, 1000 gives 1000. A number tried
        // is used up even if its name was taken.
        std::snprintf(digits, sizeof digits, "%03u", static_cast<unsigned>(mNextNewName++));
        MakeName(mPrefix + digits, name);
        if (Find(name.mKey, HashOf(name.mKey)) == npos)
            return;
    }
}

std::size_t CategoryDatabase_t::Find(std::string_view key, std::uint32_t hash) const
{
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t slot = hash & mask; mSlots[slot] != 0; slot = (slot + 1) & mask)
    {
        if (mSlots[slot] >> 32 != hash)
            continue;
        const std::size_t entry = (mSlots[slot] & 0xFFFFFFFF) - 1;
        if (Key(entry) == key)
            return entry;
    }
    return npos;
}

void CategoryDatabase_t::Index(std::uint32_t entry, std::uint32_t hash)
{
    const std::size_t mask = mSlots.size() - 1;
    std::size_t slot = hash & mask;
    while (mSlots[slot] != 0)
        slot = (slot + 1) & mask;
    // The 1 added keeps entry 0 with hash 0 from looking like a free slot.
    mSlots[slot] = std::uint64_t{hash} << 32 | (std::uint64_t{entry} + 1);
}

char* CategoryDatabase_t::Room(std::size_t bytes)
{
    while (bytes > mFreeBytes)
    {
        // The next block kept from before, or a new one.
        if (mFree != nullptr)
            ++mBlock;
        // A kept block that is too small stays behind the new one for later texts. Inserting moves
        // only the pointers, so texts already handed out keep their address.
        if (mBlock == mBlocks.size() || mBlocks[mBlock].second < bytes)
        {
            const std::size_t size = std::max(gcBlockBytes, bytes);
            mBlocks.emplace(mBlocks.begin() + static_cast<std::ptrdiff_t>(mBlock),
                            std::make_unique_for_overwrite<char[]>(size), size);
        }
        mFree = mBlocks[mBlock].first.get();
        mFreeBytes = mBlocks[mBlock].second;
    }
    char* at = mFree;
    mFree += bytes;
    mFreeBytes -= bytes;
    return at;
}
} // namespace poi
