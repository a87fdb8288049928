#include "MPL/labels/mpl_LabelUtils.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "THR/thr_ThreadLocalCache.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceString.h"

#include <string_view>
#include <utility>

namespace mpl
{
namespace
{
constexpr std::size_t gcLabelRoutineCount = 4;

// Each routine's strings, made on the routine's first call and kept until process exit.
template <LabelRoutine_t Routine> thr::ThreadLocalCache_t<std::string>& LabelUtilsCacheOf()
{
    static thr::ThreadLocalCache_t<std::string> cache;
    return cache;
}

thr::ThreadLocalCache_t<std::string>& LabelUtilsCache(LabelRoutine_t routine)
{
    switch (routine)
    {
    case LabelRoutine_t::GenericArea:
        return LabelUtilsCacheOf<LabelRoutine_t::GenericArea>();
    case LabelRoutine_t::GenericLine:
        return LabelUtilsCacheOf<LabelRoutine_t::GenericLine>();
    case LabelRoutine_t::GenericPoint:
        return LabelUtilsCacheOf<LabelRoutine_t::GenericPoint>();
    case LabelRoutine_t::IconText:
        break;
    }
    return LabelUtilsCacheOf<LabelRoutine_t::IconText>();
}

// The strings the calling thread took from the caches (plain pointers, read without a
// check of their own on every call).
thread_local std::array<std::string*, gcLabelRoutineCount> tLabelUtilsTexts{};

// Hands the calling thread's strings back to their caches when the thread ends. A thread's
// objects end before the objects of the process, so the caches are still there.
struct LabelUtilsThreadEnd_t
{
    LabelUtilsThreadEnd_t() = default;
    LabelUtilsThreadEnd_t(const LabelUtilsThreadEnd_t&) = delete;
    LabelUtilsThreadEnd_t& operator=(const LabelUtilsThreadEnd_t&) = delete;
    ~LabelUtilsThreadEnd_t()
    {
        for (std::size_t i = 0; i < gcLabelRoutineCount; ++i)
            if (std::string* const text = std::exchange(tLabelUtilsTexts[i], nullptr))
                LabelUtilsCache(static_cast<LabelRoutine_t>(i)).DeleteInstance(*text);
    }
    // Makes the object, and so its end, for this thread.
    void Arm() {}
};

thread_local LabelUtilsThreadEnd_t tLabelUtilsThreadEnd;
} // namespace

GenericLabels_t::GenericLabels_t(const GenericLabelTable_t& table)
    : mDefault(LocalizedLabel(table.defaultLabel))
{
    const std::uint32_t types = table.entries.empty() ? 0 : (table.entries.back().key >> 16) + 1;
    mBlocks.assign(types, gcNoBlock);
    mSlots.reserve(table.entries.size());
    mTexts.reserve(table.entries.size());
    for (const GenericLabel_t& entry : table.entries)
    {
        const std::uint32_t type = entry.key >> 16;
        if (mBlocks[type] == gcNoBlock)
        {
            mBlocks[type] = static_cast<std::uint16_t>(mFirst.size());
            mFirst.push_back(static_cast<std::uint16_t>(mSlots.size()));
            mPlaces.resize(mPlaces.size() + 256, 0);
        }
        // A byte holds the place of each of a type's at most 255 entries.
        glo::Assert(mSlots.size() - mFirst[mBlocks[type]] < 255, __FILE__, __LINE__);
        mPlaces[std::size_t{mBlocks[type]} * 256 + (entry.key & 0xFF)] =
            static_cast<std::uint8_t>(mSlots.size() - mFirst[mBlocks[type]] + 1);
        if (!entry.label)
            mSlots.push_back(Slot_t::Empty);
        else if (std::string_view(entry.label) == table.defaultLabel)
            mSlots.push_back(Slot_t::Default);
        else
            mSlots.push_back(Slot_t::Label);
        mTexts.push_back(mSlots.back() == Slot_t::Label ? LocalizedLabel(entry.label)
                                                        : std::string());
    }
    // Each block answers the second pass at once: a sub-type without an entry, or whose entry
    // is the default, takes the answer of sub-type 0 (0 itself: the default).
    for (std::size_t block = 0; block < mFirst.size(); ++block)
    {
        std::uint8_t* const places = &mPlaces[block * 256];
        const auto isDefault = [&](std::uint8_t place)
        { return place == 0 || mSlots[mFirst[block] + place - 1u] == Slot_t::Default; };
        const std::uint8_t typeOwn = isDefault(places[0]) ? 0 : places[0];
        for (std::size_t subtype = 0; subtype < 256; ++subtype)
            if (isDefault(places[subtype]))
                places[subtype] = typeOwn;
    }
}

const GenericLabels_t::Slot_t* GenericLabels_t::FindSlot(std::uint16_t type,
                                                         std::uint8_t subtype) const
{
    if (type >= mBlocks.size() || mBlocks[type] == gcNoBlock)
        return nullptr;
    const std::uint16_t block = mBlocks[type];
    const std::uint8_t place = mPlaces[std::size_t{block} * 256 + subtype];
    return place == 0 ? nullptr : &mSlots[mFirst[block] + place - 1u];
}

const std::string* GenericLabels_t::Find(std::uint16_t type, std::uint8_t subtype) const
{
    const Slot_t* slot = FindSlot(type, subtype);
    if (!slot)
        return &mDefault;
    if (*slot == Slot_t::Empty)
        return nullptr;
    return &mTexts[static_cast<std::size_t>(slot - mSlots.data())];
}

std::string LocalizedLabel(const char* english)
{
    const std::string key(english);
    const win::WResourceString_t text(
        win::ResourceId_t(std::wstring(key.begin(), key.end()), L"MPL"), __FILE__, __LINE__);
    return glo::string(text.Str(), win::AppEncoding());
}

namespace
{
// The routine's string of the calling thread on the thread's first call of the routine.
[[gnu::noinline]] std::string& LabelUtilsTakeText(LabelRoutine_t routine)
{
    tLabelUtilsThreadEnd.Arm();
    std::string* const text = &LabelUtilsCache(routine).GetInstance();
    tLabelUtilsTexts[static_cast<std::size_t>(routine)] = text;
    return *text;
}
} // namespace

std::string& LabelText(LabelRoutine_t routine)
{
    std::string* const text = tLabelUtilsTexts[static_cast<std::size_t>(routine)];
    return text ? *text : LabelUtilsTakeText(routine);
}

const char* KeepLabelText(LabelRoutine_t routine, const std::string& text)
{
    std::string& kept = LabelText(routine);
    kept = text;
    return kept.c_str();
}
} // namespace mpl
