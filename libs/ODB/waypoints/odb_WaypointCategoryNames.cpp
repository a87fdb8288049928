/*
 * Keeps the waypoint category names in user settings and tells listeners when one changes. The
 * setting objects live in one static vector; the class holds plain pointers to them, filled in by
 * its constructor through LoadCategories(), so a read or a change goes straight to the setting.
 * The lock covers the listener set, not the names.
 */
#include "ODB/waypoints/odb_WaypointCategoryNames.h"

#include "GLO/glo_Assert.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_ResourceString.h"

#include <memory>
#include <stdexcept>

namespace odb
{
namespace
{
using Value_t = win::RegValue_t<std::wstring>;

// The settings values, made once and kept for the process.
const std::vector<std::unique_ptr<Value_t>>& CategoryValues()
{
    static const win::RegKey_t key(win::SettingsKey(), L"WaypointCategoryNames");
    static const std::vector<std::unique_ptr<Value_t>> values = []
    {
        std::vector<std::unique_ptr<Value_t>> made;
        for (int index = 0; index < gcCategoryCount; ++index)
            made.push_back(std::make_unique<Value_t>(key, L"Category" + std::to_wstring(index + 1),
                                                     WaypointCategoryNames_t::DefaultValue(index)));
        return made;
    }();
    return values;
}
} // namespace

WaypointCategoryNames_t::WaypointCategoryNames_t()
{
    LoadCategories();
}

void WaypointCategoryNames_t::LoadCategories()
{
    const auto& values = CategoryValues();
    // A second call stops here, or the 16 pointers would be appended again and CategoryNames()
    // would return 32 names.
    if (!mValues.empty())
        return;
    for (const auto& value : values)
    {
        // An overlong name is replaced by the default, so each setting must have one.
        glo::Assert(value->Default().IsKnown(), __FILE__, __LINE__);
        if (value->Get().size() > gcMaxCategoryNameLength)
        {
            value->Set(value->Default().Value());
            value->Flush();
        }
        mValues.push_back(value.get());
    }
}

std::vector<std::wstring> WaypointCategoryNames_t::CategoryNames() const
{
    std::vector<std::wstring> names;
    for (const Value_t* value : mValues)
        names.push_back(value->Get());
    return names;
}

void WaypointCategoryNames_t::SetCategoryName(int index, const std::wstring& name)
{
    // at() throws for a bad index before anything is stored: -1 becomes a huge unsigned number and
    // fails the same check as 16.
    Value_t& value = *mValues.at(static_cast<std::size_t>(index));
    value.Set(name);
    value.Flush();
    win::SmartCriticalSection_t lock(mLock);
    for (WptCatNamesListener_t* listener : mListeners)
        listener->CategoryNamesChanged();
}

std::wstring WaypointCategoryNames_t::DefaultValue(int index)
{
    if (index < 0 || index >= gcCategoryCount)
        throw std::out_of_range("waypoint category index");
    // Index 2 asks for the string "Category 3", with a space that the setting name "Category3"
    // lacks.
    return win::WResourceString_t(
               win::ResourceId_t(L"Category " + std::to_wstring(index + 1), L"ODB"), __FILE__,
               __LINE__)
        .Str();
}

std::vector<std::wstring> WaypointCategoryNames_t::DefaultValues()
{
    std::vector<std::wstring> names;
    for (int index = 0; index < gcCategoryCount; ++index)
        names.push_back(DefaultValue(index));
    return names;
}

void WaypointCategoryNames_t::AddListener(WptCatNamesListener_t* listener)
{
    glo::Assert(listener != nullptr, __FILE__, __LINE__);
    win::SmartCriticalSection_t lock(mLock);
    mListeners.insert(listener);
}

void WaypointCategoryNames_t::RemoveListener(WptCatNamesListener_t* listener)
{
    win::SmartCriticalSection_t lock(mLock);
    mListeners.erase(listener);
}

WaypointCategoryNames_t& WaypointCategoryNames()
{
    // The constructor creates the settings statics before it ends, so they are destroyed after
    // this instance and its pointers stay valid for its whole life.
    static WaypointCategoryNames_t instance;
    return instance;
}
} // namespace odb
