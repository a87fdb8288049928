// The product half of a card product record (docs/tdb.md).
#include "TDB/tdb_Product.h"

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "WIN/win_FileOperations.h"

namespace tdb
{
namespace
{
// Kind tags of the marine metadata that follows them.
constexpr std::uint16_t scNoMarineMetaData = 0;
constexpr std::uint16_t scOldMarineMetaData = 1;
constexpr std::uint16_t scMarineMetaData = 2;

void WriteCardBox(bin::ostream& out, const geo::Box_t& box)
{
    // An empty box throws glo::OutOfRange_t here, before anything of it is written.
    const std::int32_t north = box.North().Value();
    const std::int32_t east = box.East().Value();
    const std::int32_t south = box.South().Value();
    const std::int32_t west = box.West().Value();
    out << north << east << south << west;
}

struct CardBox_t
{
    std::int32_t north = 0, east = 0, south = 0, west = 0;

    geo::Box_t Box() const
    {
        return geo::Box_t(geo::Position_t(geo::Semicircle_t(north), geo::Semicircle_t(east)),
                          geo::Position_t(geo::Semicircle_t(south), geo::Semicircle_t(west)));
    }
};

bin::istream& operator>>(bin::istream& in, CardBox_t& box)
{
    return in >> box.north >> box.east >> box.south >> box.west;
}
} // namespace

void Product_t::WriteCardProduct(bin::ostream& out) const
{
    out.encodingp(win::Utf8Encoding());
    out << mName << mId << mVersion.Value() << mDataFormat << std::int32_t(mInstallType) << mSeries;
    WriteCardBox(out, mExtents);
    WriteCardBox(out, mCoverage);
    out << mReservedFlag << mMapReferenceFlag << mHasDem << mCodePage << mProductPath
        << mBaseMapPath << mFeatureByte;
    const DeepmarkMetaDataIntf_t* metaData = mMarineMetaData.Get();
    std::uint16_t kind = scNoMarineMetaData;
    if (metaData != nullptr && metaData->IsDeepmarkMetaData())
        kind = scMarineMetaData;
    else if (metaData != nullptr && metaData->IsOldDeepmarkMetaData())
        kind = scOldMarineMetaData;
    out << kind;
    if (kind != scNoMarineMetaData)
        metaData->Write(out);
    out << static_cast<std::uint32_t>(mCopyrights.Entries().size());
    for (const Copyright_t::CopyrightInfo_t& entry : mCopyrights.Entries())
        out << entry.mText;
    out << mHeaderId;
}

void Product_t::ReadCardProduct(bin::istream& in, const std::wstring& defaultBaseMapPath)
{
    mInfoFlag = true;
    mHeaderFlag1 = true;
    mHeaderFlag2 = true;
    mHeaderFlag3 = true;
    mHeaderFlag4 = false;
    mRoutingLevel = 0;
    mTilesByFile = false;
    mBuilderFlag = false;
    mHeaderValue = 10000;
    mAllowVectorProfiling = false;
    mScreenRestrictionFlag = true;
    mNoRouting = false;
    mConstructorFlag = true;
    mIsCard = true;

    in.encodingg(win::Utf8Encoding());
    std::uint16_t version = 0;
    DataFormat_t dataFormat = 0;
    std::int32_t installType = 0;
    MapSeries_t series = 0;
    CardBox_t extents;
    CardBox_t coverage;
    std::uint16_t kind = scNoMarineMetaData;
    in >> mName >> mId >> version;
    if (!in.fail())
        mVersion = version;
    in >> dataFormat >> installType >> series >> extents >> coverage >> mReservedFlag >>
        mMapReferenceFlag >> mHasDem >> mCodePage >> mProductPath >> mBaseMapPath >> mFeatureByte >>
        kind;

    if (!in.fail())
    {
        glo::AutoPtr<DeepmarkMetaDataIntf_t> metaData;
        if (kind == scMarineMetaData)
            metaData.reset(new DeepmarkMetaData_t);
        else if (kind == scOldMarineMetaData)
            metaData.reset(new OldDeepmarkMetaData_t);
        if (metaData.get() != nullptr)
        {
            metaData->Read(in);
            if (!in.fail())
                mMarineMetaData.Reset(std::move(metaData));
        }
    }

    Copyright_t copyrights;
    std::uint32_t count = 0;
    in >> count;
    // The count comes from the card: each text takes at least its terminator, so a count
    // beyond the bytes ends at the first failed read.
    for (std::uint32_t i = 0; i < count && !in.fail(); ++i)
    {
        std::wstring text;
        if (!(in >> text).fail())
            copyrights.AddCopyright(text);
    }
    in >> mHeaderId;
    if (in.fail())
        return;

    mCopyrights = copyrights;
    mDataFormat = dataFormat;
    mInstallType = static_cast<InstallType_t>(installType);
    mSeries = series;
    mExtents = extents.Box();
    mCoverage = coverage.Box();
    if ((mInstallType == eCardWithoutBaseMap || mInstallType == eEncryptedCardWithoutBaseMap) &&
        !win::DirectoryExists(mBaseMapPath))
        mBaseMapPath = defaultBaseMapPath;
}
} // namespace tdb
