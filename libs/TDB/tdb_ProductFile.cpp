// Reading a product file into a product (docs/tdb.md): the header record with its optional
// groups, then the records that follow it.
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_Product.h"
#include "TDB/tdb_Record.h"
#include "TDB/tdb_Strings.h"

#include "BIN/bin_record.h"
#include "GEO/geo_Semicircle.h"
#include "GLO/glo_String.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FileTimes.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tdb
{
namespace
{
constexpr std::uint32_t scUnnumberedProduct = 0x002C0000;
constexpr std::uint32_t scRoutedLegacyProduct = 0x00020001;
constexpr std::uint8_t scRoutedLegacyLevel = 24;
constexpr std::uint32_t scBaseMapProduct = 0x07F90001;
constexpr std::uint16_t scFirstUnsupportedFormat = 500;

// The oldest products name no family and no version: both come from this table. A version
// of 99 or less comes from the year of the file.
struct LegacyProduct_t
{
    std::string_view name;
    std::string_view familyName;
    std::uint16_t version;
};

constexpr std::array scLegacyProducts{
    LegacyProduct_t{"US Cindervale - Alaska", "US Cindervale", 0},
    LegacyProduct_t{"US Cindervale - Continental US", "US Cindervale", 0},
    LegacyProduct_t{"US Cindervale - Hawaii", "US Cindervale", 0},
    LegacyProduct_t{"US Quarrow - Alaska", "US Quarrow", 200},
    LegacyProduct_t{"US Quarrow - East", "US Quarrow", 200},
    LegacyProduct_t{"US Quarrow - Hawaii", "US Quarrow", 200},
    LegacyProduct_t{"US Quarrow - West", "US Quarrow", 200},
    LegacyProduct_t{"Velderan Map", "Velderan Map", 200},
};

const LegacyProduct_t* FindLegacyProduct(const std::string& name)
{
    const auto found = std::find_if(scLegacyProducts.begin(), scLegacyProducts.end(),
                                    [&](const LegacyProduct_t& row) { return row.name == name; });
    return found == scLegacyProducts.end() ? nullptr : &*found;
}

// Whether the record body has a byte left at the start of an optional group.
bool HeaderGroupPresent(bin::istream& body)
{
    return body.peek() != -1;
}

// Whether a latitude read from the file lies between the poles.
bool LatitudeInRange(std::int32_t lat)
{
    return lat >= geo::gcMinLat.Value() && lat <= geo::gcMaxLat.Value();
}

glo::Optional_t<std::uint32_t> NonZeroHeaderValue(std::uint32_t value)
{
    return value != 0 ? glo::Optional_t<std::uint32_t>(value) : glo::Optional_t<std::uint32_t>();
}
} // namespace

void Product_t::Read(bin::istream& in)
{
    if (win::FileExists(mTdbPath))
        mTdbModified = win::FileModificationDate(mTdbPath);
    ReadHeader(in);
    ReadRecords(in);
    // Every region's box becomes a geo::Box_t somewhere: one beyond the poles is the file's
    // fault, not the caller's.
    for (const auto& [id, region] : mRegionDir->Regions())
        if (!LatitudeInRange(region->BoundingBox().mNorth) ||
            !LatitudeInRange(region->BoundingBox().mSouth))
            ThrowBadInstallation(__FILE__, __LINE__,
                                 L"Region " + std::to_wstring(id) + L" extends beyond the poles");
    mCoverage = mRegionDir->BuildBoundingBox();
    if (mCopyrights.Empty())
        mCopyrights.AddCopyright(DefaultCopyrightText());
}

void Product_t::ReadHeader(bin::istream& in)
{
    bin::oldrecord_t header('\0');
    in >> header;
    if (header.Type() != 'P')
        ThrowBadInstallation(__FILE__, __LINE__, L"Invalid product record type");
    if (in.fail())
        ThrowBadInstallation(__FILE__, __LINE__, L"Error reading record");

    std::uint32_t id = 0;
    std::string name;
    header >> id >> mFormatVersion >> name;
    if (header.fail())
        ThrowBadInstallation(__FILE__, __LINE__, L"Error reading product info");
    if (id == scUnnumberedProduct)
        id = scUnnumberedProduct + 1;
    mId = id;
    mHeaderId = id;
    if (mFormatVersion >= scFirstUnsupportedFormat)
        throw UnsupportedFormatVersion_t(__FILE__, __LINE__);

    std::string familyName;
    if (!HeaderGroupPresent(header))
    {
        const LegacyProduct_t* legacy = FindLegacyProduct(name);
        if (legacy == nullptr)
            ThrowBadInstallation(__FILE__, __LINE__, L"Unknown product without family");
        familyName = legacy->familyName;
        std::uint16_t version = legacy->version;
        if (version <= 99)
        {
            const std::uint16_t year = mTdbModified.YearUtc();
            if (year != 1998 && year != 1999)
                ThrowBadInstallation(__FILE__, __LINE__,
                                     L"Product file dated " + std::to_wstring(year) +
                                         L" cannot give the product's version");
            version = year == 1998 ? 200 : 201;
        }
        mVersion = version;
    }
    else
    {
        std::uint16_t version = 0;
        header >> version >> familyName;
        mVersion = version;
    }

    if (HeaderGroupPresent(header))
    {
        std::uint32_t unused = 0;
        header >> mReservedFlag >> mFeatureByte >> mHeaderFlag1 >> mHeaderFlag2 >> mHeaderFlag3 >>
            mHeaderFlag4 >> unused;
    }
    if (HeaderGroupPresent(header))
        header >> mRoutingLevel;
    else if (mId == scRoutedLegacyProduct)
        mRoutingLevel = scRoutedLegacyLevel;
    if (HeaderGroupPresent(header))
    {
        bool series0 = false;
        header >> mMapReferenceFlag;
        if (!(header >> series0).fail())
            mSeries = series0 ? 0 : 2;
        std::int32_t north = 0, east = 0, south = 0, west = 0;
        header >> mBuilderFlag >> north >> east >> south >> west;
        if (!header.fail() && (!LatitudeInRange(north) || !LatitudeInRange(south)))
            ThrowBadInstallation(__FILE__, __LINE__, L"Product extents beyond the poles");
        if (!header.fail() && (north != 0 || east != 0 || south != 0 || west != 0))
            mExtents =
                geo::Box_t(geo::Position_t(geo::Semicircle_t(north), geo::Semicircle_t(east)),
                           geo::Position_t(geo::Semicircle_t(south), geo::Semicircle_t(west)));
    }
    if (HeaderGroupPresent(header))
        header >> mCodePage;

    const win::StringEncoding_t encoding =
        mCodePage >= 0 && mCodePage <= 0xFFFF
            ? win::EncodingOfWindowsCodePage(static_cast<std::uint16_t>(mCodePage))
            : 0xFFFFFFFFu;
    if (encoding == 0xFFFFFFFFu)
        ThrowBadInstallation(__FILE__, __LINE__,
                             L"Unsupported code page " + std::to_wstring(mCodePage));
    mName = mId == scBaseMapProduct ? Strings().BaseMapString() : glo::wstring(name, encoding);
    mFamilyName = glo::wstring(familyName, encoding);
    in.encodingg(encoding);

    if (HeaderGroupPresent(header))
        header >> mHeaderValue;
    if (HeaderGroupPresent(header))
    {
        bool unused = false;
        header >> unused;
    }
    if (HeaderGroupPresent(header))
        header >> mHasDem >> mAllowVectorProfiling;
    if (HeaderGroupPresent(header))
    {
        std::uint32_t limitA = 0, limitB = 0;
        header >> limitA >> limitB;
        mHeaderLimitA = NonZeroHeaderValue(limitA);
        mHeaderLimitB = NonZeroHeaderValue(limitB);
    }
    if (HeaderGroupPresent(header))
    {
        std::uint32_t width = 0, height = 0;
        header >> mScreenRestrictionFlag >> width >> height;
        mMaxScreenWidth = NonZeroHeaderValue(width);
        mMaxScreenHeight = NonZeroHeaderValue(height);
    }
    if (HeaderGroupPresent(header))
    {
        std::uint16_t number = 0;
        header >> number;
        if (number != 0)
            mHeaderNumber = number;
    }
    if (HeaderGroupPresent(header))
        header >> mNoRouting;
    mRegionDir->ProductId(mId);
}

void Product_t::ReadRecords(bin::istream& in)
{
    // Region records come in one run; a second run is refused even when the first one left
    // the directory's size at 0 (groups only, or tiles without files).
    bool regionsRead = false;
    for (int type = in.peek(); type != -1; type = in.peek())
    {
        switch (type)
        {
        case 'B':
        case 'L':
            if (regionsRead)
                ThrowBadInstallation(__FILE__, __LINE__, L"Duplicate region dir records");
            regionsRead = true;
            mRegionDir->Read(in);
            break;
        case 'C':
        case 'D':
            if (!mCopyrights.Empty())
                ThrowBadInstallation(__FILE__, __LINE__, L"Duplicate copyright records");
            mCopyrights.Read(in);
            break;
        case 'R':
            mRegionNames.Read(in);
            break;
        case 'S':
            mSubRegionNames.Read(in);
            break;
        case 'T':
            mSignature.Read(in);
            break;
        default:
        {
            bin::oldrecord_t unknown('\0');
            ReadRecord(in, unknown);
        }
        }
    }
}
} // namespace tdb
