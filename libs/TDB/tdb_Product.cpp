#include "TDB/tdb_Product.h"

#include "TDB/tdb_Exception.h"
#include "TDB/tdb_MapExtents.h"
#include "TDB/tdb_ProjectionAngleSetting.h"
#include "TDB/tdb_Strings.h"

#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Assert.h"

namespace tdb
{
namespace
{
// Boxes at least this high (45 degrees) are drawn at the default projection latitude.
constexpr std::uint32_t scMaxProjectedHeight = 0x1FFFFFFF;
constexpr double scDefaultProjectionAngle = 35.0;

double ProductDegrees(const geo::Semicircle_t& angle)
{
    return angle.Value() / geo::gcSemicirclesPerDegree;
}

} // namespace

Product_t::UnsupportedFormatVersion_t::UnsupportedFormatVersion_t(const char* file,
                                                                  std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
}

Product_t::Product_t(std::uint32_t id)
    : mId(id), mHeaderId(id), mName(Strings().NoMapString()), mRegionDir(new RegionDir_t)
{
}

Product_t::Product_t(const std::wstring& name, const std::wstring& productPath,
                     const std::wstring& baseMapPath, const std::wstring& tdbPath,
                     const glo::Optional_t<std::pair<std::wstring, win::StringEncoding_t>>& notice,
                     const std::vector<std::wstring>& startupLogos,
                     const std::vector<std::wstring>& aboutLogos, bool tilesByFile,
                     DataFormat_t dataFormat, InstallType_t installType,
                     const glo::Optional_t<std::wstring>& mapLogosPath, bool infoFlag)
    : mProductPath(productPath), mBaseMapPath(baseMapPath), mTdbPath(tdbPath), mNotice(notice),
      mStartupLogos(startupLogos), mAboutLogos(aboutLogos), mDataFormat(dataFormat),
      mInstallType(installType), mMapLogosPath(mapLogosPath), mInfoFlag(infoFlag), mId(0),
      mHeaderId(0), mName(name), mRegionDir(new RegionDir_t), mTilesByFile(tilesByFile),
      mConstructorFlag(false)
{
}

Product_t::Product_t(const std::wstring& name, std::uint32_t id, std::uint32_t headerId,
                     const Version_t& version, DataFormat_t dataFormat, InstallType_t installType,
                     MapSeries_t series, const geo::Box_t& extents, const geo::Box_t& coverage,
                     bool reservedFlag, bool mapReferenceFlag, bool hasDem, std::int32_t codePage,
                     const std::wstring& productPath, const std::wstring& baseMapPath,
                     std::uint8_t featureByte, const Copyright_t& copyrights,
                     const DeepmarkMetaDataIntf_t* marineMetaData)
    : mProductPath(productPath), mBaseMapPath(baseMapPath), mDataFormat(dataFormat),
      mInstallType(installType), mInfoFlag(true), mId(id), mHeaderId(headerId), mName(name),
      mRegionDir(new RegionDir_t), mVersion(version), mCopyrights(copyrights),
      mReservedFlag(reservedFlag), mFeatureByte(featureByte), mMapReferenceFlag(mapReferenceFlag),
      mSeries(series), mExtents(extents), mCoverage(coverage), mCodePage(codePage), mHasDem(hasDem),
      mScreenRestrictionFlag(true), mIsCard(true), mMarineMetaData(marineMetaData)
{
}

Product_t::MarineMetaData_t::MarineMetaData_t(const DeepmarkMetaDataIntf_t* metaData)
    : mPtr(metaData ? metaData->Clone().Take() : nullptr)
{
}

Product_t::MarineMetaData_t& Product_t::MarineMetaData_t::operator=(const MarineMetaData_t& other)
{
    if (this != &other)
        mPtr.reset(other.mPtr.get() ? other.mPtr->Clone().Take() : nullptr);
    return *this;
}

void Product_t::ThrowBadInstallation(const char* file, std::uint16_t line,
                                     const std::wstring& text) const
{
    throw BadProductInstallation_t(file, line, mName, text, std::wstring());
}

bool Product_t::IsRouteable() const
{
    return (mRoutingLevel != 0 || mIsCard) && !mNoRouting;
}

bool Product_t::AllowVectorProfiling() const
{
    const std::uint32_t number = mId & 0xFFFF;
    if (mId <= 0xFFFF && number >= 6 && number <= 9)
        return true;
    const std::uint32_t family = mId >> 16;
    if (family == 30 || family == 43 || family == 52)
        return true;
    return mAllowVectorProfiling;
}

bool Product_t::IsRestrictingScreenSize(const gdi::Rect_t& window) const
{
    if (!mMaxScreenWidth.IsKnown() || !mMaxScreenHeight.IsKnown())
        return false;
    return window.width > static_cast<float>(mMaxScreenWidth.Value()) ||
           window.height > static_cast<float>(mMaxScreenHeight.Value());
}

void Product_t::RestrictedScreenExtents(const gdi::Rect_t& in, gdi::Rect_t& out) const
{
    out = in;
    if (!mMaxScreenWidth.IsKnown() || !mMaxScreenHeight.IsKnown())
        return;
    const auto maxWidth = static_cast<float>(mMaxScreenWidth.Value());
    const auto maxHeight = static_cast<float>(mMaxScreenHeight.Value());
    if (out.width > maxWidth)
    {
        out.x += (out.width - maxWidth) / 2;
        out.width = maxWidth;
    }
    if (out.height > maxHeight)
    {
        out.y += (out.height - maxHeight) / 2;
        out.height = maxHeight;
    }
}

geo::Box_t Product_t::Extents(const MapExtentsIntf_t& map) const
{
    if (!mExtents.IsEmpty())
        return mExtents;
    glo::Assert(map.IsOpen(), __FILE__, __LINE__);
    return map.Extents();
}

double Product_t::ProjectionAngle(const MapExtentsIntf_t& map) const
{
    if (mProjectionAngle.IsKnown())
        return mProjectionAngle.Value();
    const glo::Optional_t<std::uint8_t> user = UserProjectionAngle();
    if (user.IsKnown())
    {
        mProjectionAngle = double(user.Value());
        return mProjectionAngle.Value();
    }

    geo::Box_t box = mCoverage;
    if (box.IsEmpty() && map.IsOpen())
        box = Extents(map);
    if (box.IsEmpty() || box.Height().Value() > scMaxProjectedHeight)
    {
        mProjectionAngle = scDefaultProjectionAngle;
        return scDefaultProjectionAngle;
    }
    double angle = box.Center().LatDegrees();
    // Boxes of the far north-west of America reaching across 55 degrees north are drawn
    // half way between their south edge and 55 degrees.
    const double south = ProductDegrees(box.South());
    if (ProductDegrees(box.East()) < -40.0 && ProductDegrees(box.West()) > -175.0 &&
        ProductDegrees(box.North()) > 55.0 && south < 55.0)
        angle = south + (55.0 - south) * 0.5;
    mProjectionAngle = angle;
    return angle;
}

glo::Optional_t<std::uint8_t> Product_t::UserProjectionAngle() const
{
    return StoredProjectionAngle(mId);
}

void Product_t::UserProjectionAngle(const glo::Optional_t<std::uint8_t>& angle)
{
    StoreProjectionAngle(mId, angle);
    mProjectionAngle.MakeUnknown();
}

bool Product_t::HasFishingContour() const
{
    return mMarineMetaData.Get() != nullptr && mMarineMetaData.Get()->HasFishingContour();
}
} // namespace tdb
