#pragma once
// One installed map product: who it is (id, name, family, version), where its files are,
// what it offers and how it may be shown, with its region directory, copyrights, region
// names and signature. A product is filled once, from its product file (Read) or from a
// card product record (ReadCardProduct), and then only read; copies share the region
// directory and own a copy of the marine metadata. One thread at a time.

#include "TDB/tdb_Copyright.h"
#include "TDB/tdb_DeepmarkMetaData.h"
#include "TDB/tdb_ProductTypes.h"
#include "TDB/tdb_RegionDir.h"
#include "TDB/tdb_RegionNames.h"
#include "TDB/tdb_Signature.h"
#include "TDB/tdb_Version.h"

#include "GDI/gdi_Geometry.h"
#include "GEO/geo_Box.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"
#include "GLO/glo_Time.h"
#include "WIN/win_Encoding.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bin
{
class istream;
class ostream;
} // namespace bin

namespace tdb
{
class MapExtentsIntf_t;

class Product_t
{
public:
    // A product file of format version 500 or later.
    class UnsupportedFormatVersion_t : public glo::Exception_t
    {
    public:
        UnsupportedFormatVersion_t(const char* file, std::uint16_t line);
    };

    // The no-map product and other placeholders: the "No Map" name, every default.
    explicit Product_t(std::uint32_t id);
    // From a bundle's product information; Read then fills it from its product file.
    Product_t(const std::wstring& name, const std::wstring& productPath,
              const std::wstring& baseMapPath, const std::wstring& tdbPath,
              const glo::Optional_t<std::pair<std::wstring, win::StringEncoding_t>>& notice,
              const std::vector<std::wstring>& startupLogos,
              const std::vector<std::wstring>& aboutLogos, bool tilesByFile,
              DataFormat_t dataFormat, InstallType_t installType,
              const glo::Optional_t<std::wstring>& mapLogosPath, bool infoFlag);
    // From the fields of a card product record. Throws glo::OutOfRange_t for a box corner
    // beyond the poles.
    Product_t(const std::wstring& name, std::uint32_t id, std::uint32_t headerId,
              const Version_t& version, DataFormat_t dataFormat, InstallType_t installType,
              MapSeries_t series, const geo::Box_t& extents, const geo::Box_t& coverage,
              bool reservedFlag, bool mapReferenceFlag, bool hasDem, std::int32_t codePage,
              const std::wstring& productPath, const std::wstring& baseMapPath,
              std::uint8_t featureByte, const Copyright_t& copyrights,
              const DeepmarkMetaDataIntf_t* marineMetaData);

    // Fills the product from a product file positioned at its first record (docs/tdb.md);
    // on return the stream's encoding is the product's. The file's modification time is
    // taken from mTdbPath. Throws BadProductInstallation_t (with the product's current name)
    // for damaged or unknown data, UnsupportedFormatVersion_t, and glo::OutOfRange_t for
    // extents beyond the poles; the product is then left partly filled.
    void Read(bin::istream& in);

    // The product half of a card product record, texts in UTF-8 (docs/tdb.md). Writing
    // throws glo::OutOfRange_t when the extents or the coverage are empty. Reading stops
    // at the first field that fails and leaves the stream failed; the copyrights, types and
    // boxes change only when every field was read. The folders are stored as the card gives
    // them: whoever opens files under them confines them to the card.
    void WriteCardProduct(bin::ostream& out) const;
    void ReadCardProduct(bin::istream& in, const std::wstring& defaultBaseMapPath);

    // Routing data (or a card product) and not excluded from routing.
    bool IsRouteable() const;
    bool AllowVectorProfiling() const;
    // Whether both screen limits are known and the window exceeds either.
    bool IsRestrictingScreenSize(const gdi::Rect_t& window) const;
    // The window cut to the screen limits (when both are known), centred in the given one.
    void RestrictedScreenExtents(const gdi::Rect_t& in, gdi::Rect_t& out) const;
    // mExtents when known; otherwise the map's, which must then be open (halts if not).
    geo::Box_t Extents(const MapExtentsIntf_t& map) const;
    // The latitude in degrees for the map projection, computed once and kept: the user's
    // angle for the product, else from the coverage (or the open map's extents).
    double ProjectionAngle(const MapExtentsIntf_t& map) const;
    glo::Optional_t<std::uint8_t> UserProjectionAngle() const;
    // Stores the user's angle (unknown removes it); ProjectionAngle answers it at once.
    void UserProjectionAngle(const glo::Optional_t<std::uint8_t>& angle);
    bool HasFishingContour() const;
    bool HasDynamicIsobaths() const { return false; }

    const DeepmarkMetaDataIntf_t* MarineMetaData() const { return mMarineMetaData.Get(); }

    // The product's fields, set by the constructors and readers, then only read.
    std::wstring mProductPath;
    std::wstring mBaseMapPath;
    std::wstring mTdbPath;
    glo::Optional_t<std::pair<std::wstring, win::StringEncoding_t>> mNotice;
    std::vector<std::wstring> mStartupLogos;
    std::vector<std::wstring> mAboutLogos;
    DataFormat_t mDataFormat = 0;
    InstallType_t mInstallType = eLegacy;
    glo::Optional_t<std::wstring> mMapLogosPath;
    bool mInfoFlag = false;
    std::uint32_t mId;
    std::uint32_t mHeaderId;
    std::uint16_t mFormatVersion = 0;
    std::wstring mName;
    glo::SmartPtr_t<RegionDir_t> mRegionDir;
    std::wstring mFamilyName;
    Version_t mVersion;
    Copyright_t mCopyrights;
    bool mReservedFlag = false;
    std::uint8_t mFeatureByte = 32;
    bool mHeaderFlag1 = true;
    bool mHeaderFlag2 = true;
    bool mHeaderFlag3 = true;
    bool mHeaderFlag4 = false;
    RegionNames_t mRegionNames;
    SubRegionNames_t mSubRegionNames;
    Signature_t mSignature;
    std::uint8_t mRoutingLevel = 0;
    bool mTilesByFile = false;
    bool mMapReferenceFlag = false;
    MapSeries_t mSeries = 2;
    bool mBuilderFlag = false;
    geo::Box_t mExtents;
    geo::Box_t mCoverage;
    std::int32_t mCodePage = 1252;
    std::uint32_t mHeaderValue = 10000;
    bool mHasDem = false;
    bool mAllowVectorProfiling = false;
    bool mScreenRestrictionFlag = false;
    glo::Optional_t<std::uint32_t> mHeaderLimitA;
    glo::Optional_t<std::uint32_t> mHeaderLimitB;
    glo::Optional_t<std::uint32_t> mMaxScreenWidth;
    glo::Optional_t<std::uint32_t> mMaxScreenHeight;
    glo::Time_t mTdbModified;
    glo::Optional_t<std::uint16_t> mHeaderNumber;
    bool mNoRouting = false;
    bool mConstructorFlag = true;
    bool mIsCard = false;

private:
    // The header record's groups (docs/tdb.md).
    void ReadHeader(bin::istream& in);
    // The record run after the header.
    void ReadRecords(bin::istream& in);
    [[noreturn]] void ThrowBadInstallation(const char* file, std::uint16_t line,
                                           const std::wstring& text) const;

    // Owned marine metadata that copies of the product clone.
    class MarineMetaData_t
    {
    public:
        MarineMetaData_t() = default;
        explicit MarineMetaData_t(const DeepmarkMetaDataIntf_t* metaData);
        MarineMetaData_t(const MarineMetaData_t& other) : MarineMetaData_t(other.Get()) {}
        MarineMetaData_t& operator=(const MarineMetaData_t& other);

        const DeepmarkMetaDataIntf_t* Get() const { return mPtr.get(); }
        void Reset(glo::AutoPtr<DeepmarkMetaDataIntf_t> metaData) { mPtr.reset(metaData.Take()); }

    private:
        glo::AutoPtr<DeepmarkMetaDataIntf_t> mPtr;
    };

    MarineMetaData_t mMarineMetaData;
    mutable glo::Optional_t<double> mProjectionAngle;
};
} // namespace tdb
