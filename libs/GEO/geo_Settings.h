#pragma once
// The position-format settings: the grid, datum and heading in which positions and bearings
// are shown and typed, the user's magnetic variation, and the parameters of the grids and
// the datum the user defines (user grid, Loran-C, Beijing 1954 and Xian 1980 grids, user
// datum). Read from the settings when made, with stored values outside their ranges
// repaired and written back; every setter writes at once and tells the listeners.
//
// Threads: no lock; use the settings from one thread at a time (the Loran-C grid they own
// is not safe across threads either). Made once by Settings(), even on concurrent calls.

#include "GEO/geo_AutoMagHeading.h"
#include "GEO/geo_CardinalHeading.h"
#include "GEO/geo_Datum.h"
#include "GEO/geo_Grid.h"
#include "GEO/geo_GridHeading.h"
#include "GEO/geo_LoranTD.h"
#include "GEO/geo_LoranTDReg.h"
#include "GEO/geo_SettingValue.h"
#include "GEO/geo_SettingsReg.h"
#include "GEO/geo_TrueHeading.h"
#include "GEO/geo_UserGrid.h"
#include "GEO/geo_UserMagHeading.h"
#include "GLO/glo_AutoPtr.h"
#include "WIN/win_RegKey.h"

#include <set>

namespace geo
{
class SettingsListener_t
{
public:
    virtual ~SettingsListener_t() = default;
    virtual void SettingsChanged() = 0;
};

class Settings_t
{
public:
    // Reads and repairs everything stored under the key: "GridId" (default 16), "DatumId"
    // (124), "HeadingType" (2), "UserMagVar" (0, read when the user's magnetic heading is
    // first needed; a stored value that is not finite is missing) and the sub-keys "User Grid",
    // "User Datum", "Loran TD", "Beijing54Grid" and "Xian80Grid".
    explicit Settings_t(const win::RegKey_t& key);
    Settings_t(const Settings_t&) = delete;
    Settings_t& operator=(const Settings_t&) = delete;

    // The selected grid: a grid of the grid table, one of the settings' own, or the one given
    // to Grid(const Grid_t&).
    const Grid_t& Grid() const { return mGridHeading.Grid(); }
    const geo::Datum_t& Datum() const { return mGridHeading.Datum(); }
    // Degrees, east positive, in [-180, 180).
    double UserMagVar() const;
    // The heading in force; never changes its kind.
    const HeadingIntf_t& Heading() const { return *mHeading; }

    const UserGrid_t& UserGrid() const { return mUserGrid; }
    const LoranTD_t& LoranTD() const { return mLoranTD; }
    const UserGrid_t& Beijing54() const { return mBeijing54; }
    const UserGrid_t& Xian80() const { return mXian80; }
    const geo::Datum_t& UserDatum() const { return mUserDatum; }

    // Grids 27, 31, 39 and 40 select the settings' own grid of that identifier; any other
    // grid is selected itself and must outlive the settings. Writes and tells even when the
    // grid is already selected.
    void Grid(const Grid_t& grid);
    // Does nothing for the selected identifier. Halts for an identifier that is neither in
    // the grid table nor one of the settings' own.
    void Grid(const Grids_t& id);
    // Takes the central meridian, scale and false origin; the user grid keeps identifier 27.
    void UserGrid(const UserGrid_t& grid);
    // Identifier 127 selects the user datum (the rest of the argument is not used); any other
    // datum is copied. Writes and tells even when nothing changes.
    void Datum(const geo::Datum_t& datum);
    // 127 selects the user datum and writes, even when it is selected; another identifier
    // already selected does nothing. Halts for an identifier without a predefined datum.
    void Datum(const Datums_t& id);
    // Takes the spheroid, shift and height flag; the user datum keeps identifier 127.
    void UserDatum(const geo::Datum_t& datum);
    // Brought into [-180, 180) and written when it differs; the listeners are told always.
    // Throws glo::OutOfRange_t, changing nothing, for a value that is not finite.
    void UserMagVar(const double& degrees);
    // Does nothing for the kind in force; halts for a kind outside 0 to 4.
    void Heading(const Headings_t& kind);
    // Takes the chain, stations and offsets.
    void LoranTD(const geo::LoranTD_t& grid);
    // Take the central meridian; scale, false origin and identifier stay those of the grid.
    void Beijing54(const Lon0Grid_t& grid);
    void Xian80(const Lon0Grid_t& grid);

    // Not null (halts otherwise). A listener added twice is held once; it must be removed
    // before it is destroyed, and never from within SettingsChanged.
    void AddListener(SettingsListener_t* listener) const;
    // An unknown listener is ignored.
    void RemoveListener(SettingsListener_t* listener) const;
    // Tells every listener once, in ascending order of address; a listener's exception ends
    // the round and passes on.
    void Broadcast();

private:
    UserMagHeading_t& UserMagHeading() const;
    // The heading object of the kind, null for a kind outside 0 to 4.
    const HeadingIntf_t* HeadingOf(Headings_t kind) const;
    // The settings' own grid of the identifier, or null.
    const Grid_t* OwnGrid(Grids_t id) const;
    void SelectGrid(const Grid_t& grid);

    mutable std::set<SettingsListener_t*> mListeners;
    win::RegKey_t mKey;
    UserGridReg_t mUserGridReg;
    LoranTDReg_t mLoranTDReg;
    Lon0GridReg_t mBeijing54Reg;
    Lon0GridReg_t mXian80Reg;
    UserDatumReg_t mUserDatumReg;
    SettingValue_t<Datums_t> mDatumId;
    SettingValue_t<Grids_t> mGridId;
    SettingValue_t<Headings_t> mHeadingType;
    // Made when first needed, with "UserMagVar".
    mutable glo::AutoPtr<SettingValue_t<double>> mUserMagVar;
    mutable glo::AutoPtr<UserMagHeading_t> mUserMagHeading;

    UserGrid_t mUserGrid;
    geo::LoranTD_t mLoranTD;
    UserGrid_t mBeijing54;
    UserGrid_t mXian80;
    geo::Datum_t mUserDatum;

    AutoMagHeading_t mAutoMagHeading;
    TrueHeading_t mTrueHeading;
    CardinalHeading_t mCardinalHeading;
    // Holds the selected grid and datum.
    GridHeading_t mGridHeading;
    const HeadingIntf_t* mHeading = nullptr;
};

// The settings on win::SettingsKey(), made on the first call.
Settings_t& Settings();
} // namespace geo
