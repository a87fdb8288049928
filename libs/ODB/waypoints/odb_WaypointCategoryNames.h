#pragma once
// The names of the 16 waypoint categories: user settings under "WaypointCategoryNames"
// ("Category1" to "Category16"), shared by the whole process. A stored name of 17
// characters or more is reset to its default when the names are loaded.

#include "WIN/win_CriticalSection.h"
#include "WIN/win_RegValue.h"

#include <set>
#include <string>
#include <vector>

namespace odb
{
inline constexpr int gcCategoryCount = 16;
inline constexpr std::size_t gcMaxCategoryNameLength = 16;

// Told after a category name has changed.
class WptCatNamesListener_t
{
public:
    virtual ~WptCatNamesListener_t() = default;
    virtual void CategoryNamesChanged() = 0;
};

class WaypointCategoryNames_t
{
public:
    WaypointCategoryNames_t();

    void LoadCategories();
    // In category order.
    std::vector<std::wstring> CategoryNames() const;
    // Index 0 to 15 for the categories 1 to 16: stored at once, then the listeners are told.
    void SetCategoryName(int index, const std::wstring& name);
    // The localized "Category N"; an index outside 0 to 15 throws std::out_of_range.
    static std::wstring DefaultValue(int index);
    static std::vector<std::wstring> DefaultValues();

    // Not null; adding twice keeps one entry.
    void AddListener(WptCatNamesListener_t* listener);
    void RemoveListener(WptCatNamesListener_t* listener);

private:
    std::vector<win::RegValue_t<std::wstring>*> mValues;
    std::set<WptCatNamesListener_t*> mListeners;
    win::CriticalSection_t mLock;
};

// The process-wide instance, made on first use.
WaypointCategoryNames_t& WaypointCategoryNames();
} // namespace odb
