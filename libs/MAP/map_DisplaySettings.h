#pragma once
// The user's map display preferences: detail level, symbol and label sizes, marine features,
// route and track lines. Fifteen values are kept directly under the settings key as raw
// little-endian values (win_RegValue.h); a value missing from the store is written with its
// default at construction, and a stored value outside its range is put back to its default
// and written (docs/map-display.md lists the values, ranges and repairs). Every setter that
// changes a value writes it at once and tells the listeners in one of three kinds:
//   - settings change (DisplaySettingsUpdated): most values;
//   - overlay change (OverlaySettingsUpdated): the route and track lines, SmoothLines;
//   - detail level (DetailLevelUpdated): at once, even inside an update bracket.
// InvertPitch tells nobody. A setter called with the value held does nothing.
//
// BeginUpdate/EndUpdate collect changes into one notification: EndUpdate sends the first
// pending of feature change (which includes a settings change), settings change, overlay
// change, and only that one; a pending overlay change behind one of the others stays pending
// until a later EndUpdate finds nothing else or an overlay change is sent.
//
// The object also owns the per-profile feature visibility (map_DisplayFeatureSettings.h) and
// offers shortcuts to seven marine entries of it for the current route profile.
//
// Threads: listeners are guarded by a recursive lock, so a listener may read the settings
// from its callback but must not add or remove listeners there. Values are not guarded:
// settings are changed by one thread at a time. The feature settings guard their own data.

#include "MAP/map_DisplayFeatureSettings.h"

#include "WIN/win_CriticalSection.h"
#include "WIN/win_RegValue.h"

#include <cstdint>
#include <set>

namespace map
{
enum NavaidType_t : std::int32_t
{
    // Navigation aids drawn with the NOAA symbol set.
    NavaidNoaa = 0,
    // With the IALA symbol set.
    NavaidIala = 1
};

class DisplaySettingsListener_t
{
public:
    virtual ~DisplaySettingsListener_t() = default;
    virtual void DetailLevelUpdated() = 0;
    virtual void DisplaySettingsUpdated() = 0;
    virtual void OverlaySettingsUpdated() = 0;
};

class DisplaySettings_t
{
public:
    enum Display_t : std::int32_t
    {
        DisplayServicesShown = 0,
        DisplayServicesShownToo = 1,
        // Leaves the map service types out of the points drawn.
        DisplayServicesHidden = 2
    };
    enum RenderingQuality_t : std::int32_t
    {
        RenderingLow = -1,
        RenderingNormal = 0,
        RenderingHigh = 1
    };
    enum LabelQuantity_t : std::int32_t
    {
        LabelsFewer = -1,
        LabelsNormal = 0,
        LabelsMore = 1
    };
    // Symbol scale factors 0.5, 0.75, 1.0, 1.25 and 1.5.
    enum IconSize_t : std::int32_t
    {
        IconSmallest = -1,
        IconSmall = 0,
        IconNormal = 1,
        IconLarge = 2,
        IconLargest = 3
    };

    // Binds the values to the key and builds the feature settings from the category table;
    // both must outlive the object. Nothing is reported for a repaired value; a value the
    // store cannot read takes its default.
    DisplaySettings_t(const win::RegKey_t& key, const mpl::MdbSearchParameters_t& categories);
    DisplaySettings_t(const DisplaySettings_t&) = delete;
    DisplaySettings_t& operator=(const DisplaySettings_t&) = delete;

    Display_t Services() const { return mServices.Get(); }
    void Services(Display_t value);
    bool Sectors() const { return mSectors.Get(); }
    void Sectors(bool value);
    // A map::MapDetailLevels_t.
    int DetailLevel() const { return mDetail.Get(); }
    void DetailLevel(int value);
    RenderingQuality_t RenderingQuality() const { return mRenderingQuality.Get(); }
    void RenderingQuality(RenderingQuality_t value);
    LabelQuantity_t LabelQuantity() const { return mLabelQuantity.Get(); }
    void LabelQuantity(LabelQuantity_t value);
    // Not range-checked: ScaleToIconSize halts on a value outside -1 to 3.
    IconSize_t IconSize() const { return mIconSize.Get(); }
    void IconSize(IconSize_t value);
    // Percent, 0 to 200; the setter takes 100 for any other value.
    int ElevationExaggeration() const { return mElevationExaggeration.Get(); }
    void ElevationExaggeration(int value);
    NavaidType_t NavaidType() const { return mNavaidType.Get(); }
    void NavaidType(NavaidType_t value);
    double SafetyContourDepth() const { return mSafetyContourDepth.Get(); }
    void SafetyContourDepth(double value);
    bool DemShading() const { return mDemShading.Get(); }
    void DemShading(bool value);
    bool TideLevelCurrentArrow() const { return mTideLevelCurrentArrow.Get(); }
    void TideLevelCurrentArrow(bool value);
    float RouteLineWidth() const { return mRouteLineWidth.Get(); }
    void RouteLineWidth(float value);
    float TrackLineWidth() const { return mTrackLineWidth.Get(); }
    void TrackLineWidth(float value);
    bool SmoothLines() const { return mSmoothLines.Get(); }
    void SmoothLines(bool value);
    bool InvertPitch() const { return mInvertPitch.Get(); }
    void InvertPitch(bool value);
    // Not stored; true at start. A change is a settings change.
    bool DetailedMaps() const { return mDetailedMaps; }
    void DetailedMaps(bool value);

    // The size scaled by the icon size's factor.
    float ScaleToIconSize(float size) const;

    // The marine entries of the feature settings for the current profile; a change stores
    // the value and sends a feature change.
    bool Navaids() const;
    void Navaids(bool value);
    bool Soundings() const;
    void Soundings(bool value);
    bool ChartBorders() const;
    void ChartBorders(bool value);
    bool PhotoPoints() const;
    void PhotoPoints(bool value);
    bool TideStations() const;
    void TideStations(bool value);
    bool CurrentStations() const;
    void CurrentStations(bool value);
    bool MarineServices() const;
    void MarineServices(bool value);

    DisplayFeatureSettings_t& FeatureSettings() { return mFeatureSettings; }
    const DisplayFeatureSettings_t& FeatureSettings() const { return mFeatureSettings; }

    // Not owned; a listener is held once. A null listener halts.
    void AddListener(DisplaySettingsListener_t* listener) const;
    void RemoveListener(DisplaySettingsListener_t* listener) const;

    // Brackets do not nest: the first EndUpdate ends the bracket.
    void BeginUpdate();
    void EndUpdate();

    // A settings change: a glo::Exception_t of a listener skips the listeners after it and
    // goes no further.
    void Broadcast();
    // Rebuilds the feature settings, then a settings change.
    void BroadcastDisplayFeatureChange();
    // A listener's exception reaches the caller, the change then still pending.
    void BroadcastOverlayOnlyChange();

private:
    bool MarineFeature(DisplayFeature_t::DisplayFeatureType_t type, mpl::Items_t category,
                       mpl::Items_t item) const;
    void MarineFeature(DisplayFeature_t::DisplayFeatureType_t type, mpl::Items_t category,
                       mpl::Items_t item, bool value);
    void RepairValues();
    void BroadcastDetailLevel() const;

    win::RegValue_t<Display_t> mServices;
    win::RegValue_t<bool> mSectors;
    win::RegValue_t<int> mDetail;
    win::RegValue_t<RenderingQuality_t> mRenderingQuality;
    win::RegValue_t<LabelQuantity_t> mLabelQuantity;
    win::RegValue_t<IconSize_t> mIconSize;
    win::RegValue_t<int> mElevationExaggeration;
    win::RegValue_t<NavaidType_t> mNavaidType;
    win::RegValue_t<double> mSafetyContourDepth;
    win::RegValue_t<bool> mDemShading;
    win::RegValue_t<bool> mTideLevelCurrentArrow;
    win::RegValue_t<float> mRouteLineWidth;
    win::RegValue_t<float> mTrackLineWidth;
    win::RegValue_t<bool> mSmoothLines;
    win::RegValue_t<bool> mInvertPitch;

    DisplayFeatureSettings_t mFeatureSettings;
    bool mUpdating = false;
    bool mSettingsPending = false;
    bool mFeaturesPending = false;
    bool mOverlayPending = false;
    mutable std::set<DisplaySettingsListener_t*> mListeners;
    mutable win::CriticalSection_t mListenerLock;
    bool mDetailedMaps = true;
};

// The installed settings, else the process-wide ones on win::SettingsKey() and
// mpl::MdbSearchParameters(), built on first use.
DisplaySettings_t& DisplaySettings();
// Installs settings (not owned; they must outlive their use) and returns those installed
// before; null puts the process-wide ones back. Install before other threads ask.
DisplaySettings_t* InstallDisplaySettings(DisplaySettings_t* settings);
} // namespace map
