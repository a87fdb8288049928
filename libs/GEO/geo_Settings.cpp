#include "GEO/geo_Settings.h"

#include "GEO/geo_GridTable.h"
#include "GEO/geo_LatLon.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"

#include <cmath>
#include <limits>

namespace geo
{
namespace
{
constexpr Datums_t scLastDatum = static_cast<Datums_t>(131);
constexpr Grids_t scLastGrid = eIrishTMGrid;

const Datum_t& PredefinedDatum(Datums_t id)
{
    const auto& datums = PredefinedDatums();
    const auto found = datums.find(Datum_t(id, gcWGS84Spheroid, 0.0, 0.0, 0.0));
    glo::Assert(found != datums.end(), __FILE__, __LINE__);
    return *found;
}
} // namespace

Settings_t::Settings_t(const win::RegKey_t& key)
    : mKey(key), mUserGridReg(key), mLoranTDReg(key),
      mBeijing54Reg(key, L"Beijing54Grid", eBeijing54Grid),
      mXian80Reg(key, L"Xian80Grid", eXian80Grid), mUserDatumReg(key),
      mDatumId(key, L"DatumId", eWGS84, static_cast<Datums_t>(0), scLastDatum),
      mGridId(key, L"GridId", eLatLonDegMinsGrid, static_cast<Grids_t>(0), scLastGrid),
      mHeadingType(key, L"HeadingType", eTrueHeading, eAutoMagHeading, eCardinalHeading),
      mUserGrid(mUserGridReg.Get()), mLoranTD(mLoranTDReg.Get()), mBeijing54(mBeijing54Reg.Get()),
      mXian80(mXian80Reg.Get()), mUserDatum(mUserDatumReg.Get()),
      mGridHeading(WGS84(), LatLonDegMins())
{
    const Datums_t datum = mDatumId.Get();
    mGridHeading.Datum(datum == eUserDefinedDatum ? mUserDatum : PredefinedDatum(datum));

    const Grids_t grid = mGridId.Get();
    const Grid_t* selected = OwnGrid(grid);
    if (selected == nullptr)
        selected = GridTable().at(grid);
    mGridHeading.Grid(*selected);

    mHeading = HeadingOf(mHeadingType.Get());
}

double Settings_t::UserMagVar() const
{
    return UserMagHeading().MagVar();
}

UserMagHeading_t& Settings_t::UserMagHeading() const
{
    if (mUserMagHeading.get() == nullptr)
    {
        mUserMagVar.reset(new SettingValue_t<double>(mKey, L"UserMagVar", 0.0,
                                                     std::numeric_limits<double>::lowest(),
                                                     std::numeric_limits<double>::max()));
        mUserMagHeading.reset(new UserMagHeading_t(mUserMagVar->Get()));
    }
    return *mUserMagHeading;
}

const HeadingIntf_t* Settings_t::HeadingOf(Headings_t kind) const
{
    switch (kind)
    {
    case eAutoMagHeading:
        return &mAutoMagHeading;
    case eGridHeading:
        return &mGridHeading;
    case eTrueHeading:
        return &mTrueHeading;
    case eUserMagHeading:
        return &UserMagHeading();
    case eCardinalHeading:
        return &mCardinalHeading;
    }
    return nullptr;
}

const Grid_t* Settings_t::OwnGrid(Grids_t id) const
{
    switch (id)
    {
    case eUserGrid:
        return &mUserGrid;
    case eLoranTDGrid:
        return &mLoranTD;
    case eBeijing54Grid:
        return &mBeijing54;
    case eXian80Grid:
        return &mXian80;
    default:
        return nullptr;
    }
}

void Settings_t::SelectGrid(const Grid_t& grid)
{
    mGridHeading.Grid(grid);
    mGridId.Write(grid.GridType());
    Broadcast();
}

void Settings_t::Grid(const Grid_t& grid)
{
    const Grid_t* own = OwnGrid(grid.GridType());
    SelectGrid(own != nullptr ? *own : grid);
}

void Settings_t::Grid(const Grids_t& id)
{
    if (Grid().GridType() == id)
        return;
    const Grid_t* grid = OwnGrid(id);
    if (grid == nullptr)
    {
        const auto& table = GridTable();
        const auto found = table.find(id);
        glo::Assert(found != table.end(), __FILE__, __LINE__);
        grid = found->second;
    }
    SelectGrid(*grid);
}

void Settings_t::UserGrid(const UserGrid_t& grid)
{
    mUserGrid = UserGrid_t(eUserGrid, grid.CentralMeridian() * gcDegreesPerRadian,
                           grid.ScaleFactor(), grid.FalseEasting(), grid.FalseNorthing());
    mUserGridReg.Set(mUserGrid);
    Broadcast();
}

void Settings_t::Datum(const geo::Datum_t& datum)
{
    mGridHeading.Datum(datum.Id() == eUserDefinedDatum ? mUserDatum : datum);
    mDatumId.Write(datum.Id());
    Broadcast();
}

void Settings_t::Datum(const Datums_t& id)
{
    if (id != eUserDefinedDatum && Datum().Id() == id)
        return;
    Datum(id == eUserDefinedDatum ? mUserDatum : PredefinedDatum(id));
}

void Settings_t::UserDatum(const geo::Datum_t& datum)
{
    mUserDatum = geo::Datum_t(eUserDefinedDatum, datum.Spheroid(), datum.Dx(), datum.Dy(),
                              datum.Dz(), datum.EllipsoidalHeights());
    mUserDatumReg.Set(mUserDatum);
    if (Datum().Id() == eUserDefinedDatum)
        mGridHeading.Datum(mUserDatum);
    Broadcast();
}

void Settings_t::UserMagVar(const double& degrees)
{
    if (!std::isfinite(degrees))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    const double value = degrees - 360.0 * std::floor((degrees + 180.0) / 360.0);
    UserMagHeading_t& heading = UserMagHeading();
    if (value != heading.MagVar())
    {
        heading.MagVar(value);
        mUserMagVar->Write(value);
    }
    Broadcast();
}

void Settings_t::Heading(const Headings_t& kind)
{
    glo::Assert(mHeading != nullptr, __FILE__, __LINE__);
    if (mHeading->HeadingType() == kind)
        return;
    const HeadingIntf_t* heading = HeadingOf(kind);
    glo::Assert(heading != nullptr, __FILE__, __LINE__);
    mHeading = heading;
    mHeadingType.Write(kind);
    Broadcast();
}

void Settings_t::LoranTD(const geo::LoranTD_t& grid)
{
    mLoranTD = grid;
    mLoranTDReg.Set(mLoranTD);
    Broadcast();
}

void Settings_t::Beijing54(const Lon0Grid_t& grid)
{
    mBeijing54Reg.Set(grid);
    mBeijing54 = mBeijing54Reg.Get();
    Broadcast();
}

void Settings_t::Xian80(const Lon0Grid_t& grid)
{
    mXian80Reg.Set(grid);
    mXian80 = mXian80Reg.Get();
    Broadcast();
}

void Settings_t::AddListener(SettingsListener_t* listener) const
{
    glo::Assert(listener != nullptr, __FILE__, __LINE__);
    mListeners.insert(listener);
}

void Settings_t::RemoveListener(SettingsListener_t* listener) const
{
    glo::Assert(listener != nullptr, __FILE__, __LINE__);
    mListeners.erase(listener);
}

void Settings_t::Broadcast()
{
    for (SettingsListener_t* listener : mListeners)
        listener->SettingsChanged();
}

Settings_t& Settings()
{
    static Settings_t theSettings(win::SettingsKey());
    return theSettings;
}
} // namespace geo
