/*
 * Keeps the display options as registry-backed values, repairs them on construction and tells
 * listeners about changes. The setters that notify use one of four routes: Broadcast for general
 * changes, BroadcastOverlayOnlyChange for line widths and smoothing, BroadcastDetailLevel for the
 * detail level, and BroadcastDisplayFeatureChange where the filters in mFeatureSettings must be
 * rebuilt first. Between BeginUpdate and EndUpdate all but the detail notification are held back
 * as pending flags. DisplaySettings returns the installed object, or else a shared one made on
 * first use.
 */
#include "MAP/map_DisplaySettings.h"

#include "MAP/map_Constants.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "MPL/parameters/mpl_SearchParametersInstance.h"
#include "PRO/pro_ProfileManager.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace map
{
namespace
{
constexpr int gcDefaultElevationExaggeration = 100;
constexpr float gcMinLineWidth = 2.0f;
constexpr float gcMaxLineWidth = 8.0f;

std::atomic<DisplaySettings_t*> gInstalledDisplaySettings{nullptr};

// Holds, stores and answers true when the value differs from the one held.
template <class T> bool ChangeSetting(win::RegValue_t<T>& setting, const T& value)
{
    if (setting.Get() == value)
        return false;
    setting.Set(value);
    // Stored before the caller notifies: the feature rebuild opens DisplayServices through an
    // object of its own and must find the new value.
    setting.Flush();
    return true;
}

// Both limits are allowed. A value outside them goes to the setting's default, not to the nearer
// limit: an icon size of 9 becomes IconNormal, not 3.
template <class T> void RepairSettingRange(win::RegValue_t<T>& setting, int lowest, int highest)
{
    const int value = static_cast<int>(setting.Get());
    if (value < lowest || value > highest)
        setting.SetToDefault();
}

// A stored byte other than 0 and 1 is put back to the default.
void RepairSettingFlag(win::RegValue_t<bool>& setting)
{
    std::uint8_t byte = 0;
    if (setting.Key().GetBinaryValue(setting.Name(), &byte, 1) == 1 && byte > 1)
        setting.SetToDefault();
}

// NaN and the infinities are out of range as well.
void RepairLineWidth(win::RegValue_t<float>& setting)
{
    const float width = setting.Get();
    // NaN compares false with both limits, so without isfinite it would pass as in range. Widths
    // of exactly 2 and 8 are kept.
    if (!std::isfinite(width) || width < gcMinLineWidth || width > gcMaxLineWidth)
        setting.SetToDefault();
}

void RewriteSetting(win::RegValue_t<int>& setting, int value)
{
    setting.Set(value);
    setting.Flush();
}
} // namespace

DisplaySettings_t::DisplaySettings_t(const win::RegKey_t& key,
                                     const mpl::MdbSearchParameters_t& categories)
    : mServices(key, L"DisplayServices", DisplayServicesShown),
      mSectors(key, L"DisplaySectors", true), mDetail(key, L"Detail", 0),
      mRenderingQuality(key, L"RenderingQuality", RenderingNormal),
      mLabelQuantity(key, L"LabelQuantity", LabelsNormal), mIconSize(key, L"IconSize", IconNormal),
      mElevationExaggeration(key, L"ElevationExaggeration", gcDefaultElevationExaggeration),
      mNavaidType(key, L"NavaidType", NavaidNoaa),
      mSafetyContourDepth(key, L"SafetyContourDepth", 1.0), mDemShading(key, L"DemShading", true),
      mTideLevelCurrentArrow(key, L"TideLevelCurrentArrow", true),
      mRouteLineWidth(key, L"RouteLineWidth", 6.0f), mTrackLineWidth(key, L"TrackLineWidth", 4.0f),
      mSmoothLines(key, L"SmoothLines", false), mInvertPitch(key, L"InvertPitch", false),
      mFeatureSettings(key, categories)
{
    // By now mFeatureSettings has already built its filters, so these repairs come too late for
    // that build; it checks DisplayServices and the feature flags itself.
    RepairValues();
}

void DisplaySettings_t::RepairValues()
{
    RepairSettingRange(mServices, 0, 2);
    RepairSettingFlag(mSectors);
    RepairSettingFlag(mInvertPitch);
    // The detail levels were once numbered with odd steps: 1, 3 and -3 are the levels now
    // numbered 2, 4 and -4.
    const int detail = mDetail.Get();
    // Values beyond the lowest and highest level are reset first, then the old numbers are
    // translated. A second run changes nothing, because 2, 4 and -4 are not old numbers.
    if (detail < MapDetailLowest || detail > MapDetailHighest)
        mDetail.SetToDefault();
    else if (detail == 1)
        RewriteSetting(mDetail, 2);
    else if (detail == 3)
        RewriteSetting(mDetail, 4);
    else if (detail == -3)
        RewriteSetting(mDetail, -4);
    RepairSettingRange(mRenderingQuality, -1, 1);
    RepairSettingRange(mLabelQuantity, -1, 1);
    RepairSettingRange(mIconSize, -1, 3);
    RepairSettingRange(mElevationExaggeration, 0, 200);
    RepairLineWidth(mTrackLineWidth);
    RepairLineWidth(mRouteLineWidth);
    RepairSettingRange(mNavaidType, 0, 1);
    RepairSettingFlag(mDemShading);
    RepairSettingFlag(mTideLevelCurrentArrow);
    RepairSettingFlag(mSmoothLines);
}

void DisplaySettings_t::Services(Display_t value)
{
    // Sent as a feature change because hiding services adds types to the point filter; a plain
    // Broadcast would leave that filter as it was.
    if (ChangeSetting(mServices, value))
        BroadcastDisplayFeatureChange();
}

void DisplaySettings_t::Sectors(bool value)
{
    if (ChangeSetting(mSectors, value))
        Broadcast();
}

void DisplaySettings_t::DetailLevel(int value)
{
    if (ChangeSetting(mDetail, value))
        BroadcastDetailLevel();
}

void DisplaySettings_t::RenderingQuality(RenderingQuality_t value)
{
    if (ChangeSetting(mRenderingQuality, value))
        Broadcast();
}

void DisplaySettings_t::LabelQuantity(LabelQuantity_t value)
{
    if (ChangeSetting(mLabelQuantity, value))
        Broadcast();
}

void DisplaySettings_t::IconSize(IconSize_t value)
{
    if (ChangeSetting(mIconSize, value))
        Broadcast();
}

void DisplaySettings_t::ElevationExaggeration(int value)
{
    if (mElevationExaggeration.Get() == value)
        return;
    // Compared as unsigned, so every negative value is out of range too.
    if (static_cast<unsigned>(value) > 200u)
        value = gcDefaultElevationExaggeration;
    // An out-of-range argument has become 100 by now. Both 250 and -1 are stored as 100, since -1
    // turns into 4294967295 in the unsigned comparison.
    mElevationExaggeration.Set(value);
    mElevationExaggeration.Flush();
    Broadcast();
}

void DisplaySettings_t::NavaidType(NavaidType_t value)
{
    if (ChangeSetting(mNavaidType, value))
        Broadcast();
}

void DisplaySettings_t::SafetyContourDepth(double value)
{
    if (ChangeSetting(mSafetyContourDepth, value))
        Broadcast();
}

void DisplaySettings_t::DemShading(bool value)
{
    if (ChangeSetting(mDemShading, value))
        Broadcast();
}

void DisplaySettings_t::TideLevelCurrentArrow(bool value)
{
    if (ChangeSetting(mTideLevelCurrentArrow, value))
        Broadcast();
}

void DisplaySettings_t::RouteLineWidth(float value)
{
    if (ChangeSetting(mRouteLineWidth, value))
        BroadcastOverlayOnlyChange();
}

void DisplaySettings_t::TrackLineWidth(float value)
{
    if (ChangeSetting(mTrackLineWidth, value))
        BroadcastOverlayOnlyChange();
}

void DisplaySettings_t::SmoothLines(bool value)
{
    if (ChangeSetting(mSmoothLines, value))
        BroadcastOverlayOnlyChange();
}

void DisplaySettings_t::InvertPitch(bool value)
{
    // The new value is stored but no listener is told, so code that depends on it has to read it
    // when needed.
    ChangeSetting(mInvertPitch, value);
}

void DisplaySettings_t::DetailedMaps(bool value)
{
    if (mDetailedMaps == value)
        return;
    mDetailedMaps = value;
    Broadcast();
}

float DisplaySettings_t::ScaleToIconSize(float size) const
{
    const int icon = mIconSize.Get();
    // The factors are indexed by the distance from IconSmallest, so the check has to come before
    // the lookup. A size of 32 gives 16 at IconSmallest and 32 two steps above it.
    glo::Assert(icon >= IconSmallest && icon <= IconLargest, __FILE__, __LINE__);
    static constexpr float gcIconFactors[] = {0.5f, 0.75f, 1.0f, 1.25f, 1.5f};
    return size * gcIconFactors[icon - IconSmallest];
}

bool DisplaySettings_t::MarineFeature(DisplayFeature_t::DisplayFeatureType_t type,
                                      mpl::Items_t category, mpl::Items_t item) const
{
    return mFeatureSettings.GetDisplay(type, category, item);
}

void DisplaySettings_t::MarineFeature(DisplayFeature_t::DisplayFeatureType_t type,
                                      mpl::Items_t category, mpl::Items_t item, bool value)
{
    // An unchanged value returns early and saves a rebuild. Otherwise the notification has to
    // follow SetDisplay, which only stores and leaves the filters as they were.
    if (MarineFeature(type, category, item) == value)
        return;
    mFeatureSettings.SetDisplay(type, category, item, value,
                                pro::ProfileManager().CurrentProfileId());
    BroadcastDisplayFeatureChange();
}

// This pair and the similar ones below name one subcategory by type, category and item. Getter and
// setter must pass the same three, since together they choose the registry key and value name.
bool DisplaySettings_t::Navaids() const
{
    return MarineFeature(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemNavigationAid);
}

void DisplaySettings_t::Navaids(bool value)
{
    MarineFeature(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemNavigationAid, value);
}

bool DisplaySettings_t::Soundings() const
{
    return MarineFeature(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemDepth);
}

void DisplaySettings_t::Soundings(bool value)
{
    MarineFeature(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemDepth, value);
}

bool DisplaySettings_t::ChartBorders() const
{
    // Stored as a line under ItemMarineLines, so hiding it changes the line filter, not the point
    // filter.
    return MarineFeature(DisplayFeature_t::Line, mpl::ItemMarineLines, mpl::ItemChartBorder);
}

void DisplaySettings_t::ChartBorders(bool value)
{
    MarineFeature(DisplayFeature_t::Line, mpl::ItemMarineLines, mpl::ItemChartBorder, value);
}

bool DisplaySettings_t::PhotoPoints() const
{
    return MarineFeature(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemPhotoPoint);
}

void DisplaySettings_t::PhotoPoints(bool value)
{
    MarineFeature(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemPhotoPoint, value);
}

bool DisplaySettings_t::TideStations() const
{
    return MarineFeature(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemTideStation);
}

void DisplaySettings_t::TideStations(bool value)
{
    MarineFeature(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemTideStation, value);
}

bool DisplaySettings_t::CurrentStations() const
{
    return MarineFeature(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemCurrentStation);
}

void DisplaySettings_t::CurrentStations(bool value)
{
    MarineFeature(DisplayFeature_t::Point, mpl::ItemMarine, mpl::ItemCurrentStation, value);
}

bool DisplaySettings_t::MarineServices() const
{
    return MarineFeature(DisplayFeature_t::Point, mpl::ItemOffshoreMarineServices,
                         mpl::ItemAllOffshoreMarineServices);
}

void DisplaySettings_t::MarineServices(bool value)
{
    MarineFeature(DisplayFeature_t::Point, mpl::ItemOffshoreMarineServices,
                  mpl::ItemAllOffshoreMarineServices, value);
}

void DisplaySettings_t::AddListener(DisplaySettingsListener_t* listener) const
{
    // Notifications call through the stored pointer without testing it, so null is stopped here,
    // and a listener must be removed before it is destroyed.
    glo::Assert(listener != nullptr, __FILE__, __LINE__);
    const win::SmartCriticalSection_t lock(mListenerLock);
    mListeners.insert(listener);
}

void DisplaySettings_t::RemoveListener(DisplaySettingsListener_t* listener) const
{
    // Notifications run with this lock held, so the call waits for one in progress on another
    // thread, and later ones no longer reach the listener.
    const win::SmartCriticalSection_t lock(mListenerLock);
    mListeners.erase(listener);
}

void DisplaySettings_t::BeginUpdate()
{
    // This is a flag and not a counter: after nested calls the first EndUpdate ends the whole
    // update. Setters still store at once; only notifications wait.
    mUpdating = true;
}

void DisplaySettings_t::EndUpdate()
{
    // Cleared first, or the broadcasts below would just set their pending flags again. The feature
    // change is tested first because it also sends the general notification and clears
    // mSettingsPending: changing Services and Sectors in one update gives one rebuild and one
    // round of DisplaySettingsUpdated.
    mUpdating = false;
    // One notification only: a pending overlay change behind another stays pending.
    if (mFeaturesPending)
        BroadcastDisplayFeatureChange();
    else if (mSettingsPending)
        Broadcast();
    else if (mOverlayPending)
        BroadcastOverlayOnlyChange();
}

void DisplaySettings_t::Broadcast()
{
    if (mUpdating)
    {
        mSettingsPending = true;
        return;
    }
    try
    {
        const win::SmartCriticalSection_t lock(mListenerLock);
        for (DisplaySettingsListener_t* listener : mListeners)
            listener->DisplaySettingsUpdated();
    }
    catch (const glo::Exception_t&)
    {
        // A failing listener ends this notification only; the change itself is made.
    }
    // Also reached after a caught glo::Exception_t, so EndUpdate does not repeat a notification
    // that failed.
    mSettingsPending = false;
}

void DisplaySettings_t::BroadcastDisplayFeatureChange()
{
    if (mUpdating)
    {
        mFeaturesPending = true;
        return;
    }
    // Listeners may fetch the filters inside their callback, so the rebuild has to come before
    // Broadcast. During an update it is put off as well, which lets several feature changes share
    // one rebuild.
    mFeatureSettings.BuildDisplayFeatures();
    Broadcast();
    mFeaturesPending = false;
}

void DisplaySettings_t::BroadcastOverlayOnlyChange()
{
    if (mUpdating)
    {
        mOverlayPending = true;
        return;
    }
    {
        const win::SmartCriticalSection_t lock(mListenerLock);
        for (DisplaySettingsListener_t* listener : mListeners)
            listener->OverlaySettingsUpdated();
    }
    mOverlayPending = false;
}

// Does not look at mUpdating, so a detail change made between BeginUpdate and EndUpdate is
// reported immediately.
void DisplaySettings_t::BroadcastDetailLevel() const
{
    const win::SmartCriticalSection_t lock(mListenerLock);
    for (DisplaySettingsListener_t* listener : mListeners)
        listener->DetailLevelUpdated();
}

DisplaySettings_t& DisplaySettings()
{
    // An installed object wins. The shared one is built by the first call that finds none
    // installed, so installing earlier keeps it from reading or repairing stored settings.
    if (DisplaySettings_t* installed = gInstalledDisplaySettings.load())
        return *installed;
    static DisplaySettings_t settings(win::SettingsKey(), mpl::MdbSearchParameters());
    return settings;
}

// Returns the object installed before, so that the caller can put it back later; null makes
// DisplaySettings fall back to the shared one. The new object must stay alive while it is
// installed.
DisplaySettings_t* InstallDisplaySettings(DisplaySettings_t* settings)
{
    return gInstalledDisplaySettings.exchange(settings);
}
} // namespace map
