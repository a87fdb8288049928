/*
 * Supplies localized names for map features and a text buffer per thread for each label routine.
 * GenericLabels_t translates its table once, when built, and then answers lookups by type and
 * subtype with a binary search. LabelText borrows a string from the routine's cache on a thread's
 * first call, and the thread's end hands it back; KeepLabelText copies a text there so that a
 * plain C pointer can be returned.
 */
#include "MPL/mpl_LabelUtils.h"

#include "GLO/glo_String.h"
#include "THR/thr_ThreadLocalCache.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceString.h"

namespace mpl
{
namespace
{
// Routine values index the array of texts, so each must be below this count.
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
    // Leaves the switch, so that the function ends in a return for every value.
    case LabelRoutine_t::IconText:
        break;
    }
    return LabelUtilsCacheOf<LabelRoutine_t::IconText>();
}

// The strings the calling thread took from the caches, handed back when the thread ends.
// A thread's objects end before the objects of the process, so the caches are still there.
struct LabelUtilsThreadTexts_t
{
    LabelUtilsThreadTexts_t() = default;
    // A copy would hand the same strings back twice.
    LabelUtilsThreadTexts_t(const LabelUtilsThreadTexts_t&) = delete;
    LabelUtilsThreadTexts_t& operator=(const LabelUtilsThreadTexts_t&) = delete;
    ~LabelUtilsThreadTexts_t()
    {
        for (std::size_t i = 0; i < gcLabelRoutineCount; ++i)
            if (texts[i])
                LabelUtilsCache(static_cast<LabelRoutine_t>(i)).DeleteInstance(*texts[i]);
    }

    std::array<std::string*, gcLabelRoutineCount> texts{};
};

thread_local LabelUtilsThreadTexts_t tLabelUtilsTexts;
} // namespace

GenericLabels_t::GenericLabels_t(const GenericLabelTable_t& table)
    : mTable(table), mDefault(LocalizedLabel(table.defaultLabel))
{
    mTexts.reserve(table.entries.size());
    // One text per entry, in table order, since Find uses an entry's index for its text. An entry
    // without a label gets an empty string to keep the two aligned.
    for (const GenericLabel_t& entry : table.entries)
        mTexts.push_back(entry.label ? LocalizedLabel(entry.label) : std::string());
}

// Needs entries sorted by rising key. The search gives the first key not below the wanted one, so
// equality is checked: among 10, 20 and 30, a search for 25 lands on 30 and returns null.
const GenericLabel_t* GenericLabels_t::Entry(std::uint32_t key) const
{
    const auto found = std::lower_bound(mTable.entries.begin(), mTable.entries.end(), key,
                                        [](const GenericLabel_t& entry, std::uint32_t wanted)
                                        { return entry.key < wanted; });
    if (found == mTable.entries.end() || found->key != key)
        return nullptr;
    return &*found;
}

const std::string* GenericLabels_t::Find(std::uint16_t type, std::uint8_t subtype) const
{
    const GenericLabel_t* entry = Entry(GenericLabelKey(type, subtype));
    // An entry of the default label counts as none: the type's own entry is tried next.
    const auto isDefault = [this](const GenericLabel_t* e)
    { return std::string_view(e->label) == mTable.defaultLabel; };
    // A null label means no name at all, so neither the type's entry nor the default is tried. The
    // test must come before isDefault, which would read through the null pointer.
    if (entry && !entry->label)
        return nullptr;
    if (!entry || isDefault(entry))
    {
        // Subtype 0 holds the type's own entry. The default is returned only when that is absent
        // too.
        entry = Entry(GenericLabelKey(type, 0));
        if (entry && !entry->label)
            return nullptr;
        if (!entry)
            return &mDefault;
    }
    return &mTexts[static_cast<std::size_t>(entry - mTable.entries.data())];
}

std::string LocalizedLabel(const char* english)
{
    // The English text is itself the resource name. It is widened character by character, which
    // suits ASCII, and must not be null.
    const std::string key(english);
    const win::WResourceString_t text(
        win::ResourceId_t(std::wstring(key.begin(), key.end()), L"MPL"), __FILE__, __LINE__);
    return glo::string(text.Str(), win::AppEncoding());
}

std::string& LabelText(LabelRoutine_t routine)
{
    // A reference to the thread's slot, so the assignment below is remembered for later calls.
    std::string*& text = tLabelUtilsTexts.texts[static_cast<std::size_t>(routine)];
    if (!text)
        text = &LabelUtilsCache(routine).GetInstance();
    return *text;
}

// The pointer holds until the same thread uses this routine's string again or ends; another
// routine's text does not disturb it.
const char* KeepLabelText(LabelRoutine_t routine, const std::string& text)
{
    std::string& kept = LabelText(routine);
    kept = text;
    return kept.c_str();
}
} // namespace mpl
