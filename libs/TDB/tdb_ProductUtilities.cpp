/*
 * Answers questions about installed products by combining the product directory, the
 * installed-tile lists and the region directory of a product. A tile counts only if TileInstalled
 * accepts it, and the no-map product has none. Family questions take the upper 16 bits of a
 * product id as the family id, so product 0x00020001 belongs to family 2. The only state held here
 * is the replaceable custom draw-type query, which the report also uses.
 */
#include "TDB/tdb_ProductUtilities.h"

#include "TDB/tdb_Exception.h"
#include "TDB/tdb_InstalledMaps.h"
#include "TDB/tdb_LeafIndex.h"
#include "TDB/tdb_ProductDir.h"

#include "GEO/geo_Polyline.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Case.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_WPath.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tdb
{
namespace
{
// Stands in until a query is set, so the pointer below is never null and CustomDrawTypesOpen can
// call it unchecked.
bool NoCustomDrawTypesOpen(std::uint16_t)
{
    return false;
}

std::atomic<CustomDrawTypesOpenQuery_t> sCustomDrawTypesOpenQuery{&NoCustomDrawTypesOpen};

BoundingBox_t BoundingBoxOfGeoBox(const geo::Box_t& box)
{
    return BoundingBox_t(box.North().Value(), box.East().Value(), box.South().Value(),
                         box.West().Value());
}

// The box of a segment from `from` to `to`: the larger latitude north and the shorter of the
// two longitude arcs between the ends (from `to` east to `from` on a tie), as
// geo::Box_t::Minimize makes it.
BoundingBox_t SegmentBoundingBox(const geo::Position_t& from, const geo::Position_t& to)
{
    const std::int32_t a = from.Lat().Value(), b = to.Lat().Value();
    const std::uint32_t fromLon = std::uint32_t(from.Lon().Value());
    const std::uint32_t toLon = std::uint32_t(to.Lon().Value());
    // Unsigned subtraction wraps, so each difference is the eastward distance from one end to the
    // other, even across 180 degrees. From 10 to 30 the first is 20 and the second 2^32 - 20, so
    // 30 becomes east and 10 west.
    const bool eastward = toLon - fromLon < fromLon - toLon;
    return BoundingBox_t(std::max(a, b), std::int32_t(eastward ? toLon : fromLon), std::min(a, b),
                         std::int32_t(eastward ? fromLon : toLon));
}

// Whether every tile of the product counts, and else the installed ones.
const InstalledMaps_t::Maps_t* InstalledTilesOf(const Product_t& product)
{
    // Null means no tile counts, and TileInstalled turns it into false. Otherwise the pointer
    // refers to data held by InstalledMaps(), so the caller must not delete it.
    if (product.mId == NoMapProduct().mId)
        return nullptr;
    return &InstalledMaps().Load(product.mId);
}

bool TileInstalled(const InstalledMaps_t::Maps_t* maps, std::uint32_t tileId)
{
    return maps != nullptr && (maps->mAll || maps->mMaps.contains(tileId));
}

// "4.07" for 407.
std::wstring ReportVersion(std::uint16_t version)
{
    const unsigned hundredths = version % 100;
    return std::to_wstring(version / 100) + L"." + (hundredths < 10 ? L"0" : L"") +
           std::to_wstring(hundredths);
}

std::wstring ReportInstallType(const Product_t& product)
{
    // The card flag overrides the install type, so the enum's card values give "Unknown" when the
    // flag is off.
    if (product.mIsCard)
        return L"Card";
    switch (product.mInstallType)
    {
    case eLegacy:
        return L"Legacy";
    case eBundle:
        return L"Bundle";
    default:
        return L"Unknown";
    }
}

// Whether a copyright line names the maker; stops quietly at a text that fails.
bool NamesTheMaker(const Product_t& product)
{
    try
    {
        for (const Copyright_t::CopyrightInfo_t& entry : product.mCopyrights.Entries())
            if (glo::toupperstr(entry.mText, win::SystemEncoding()).find(L"ORVELT") !=
                std::wstring::npos)
                return true;
    }
    catch (const std::exception&)
    {
    }
    return false;
}

std::wstring ProductReportBlock(const Product_t& product)
{
    std::wstring block = L"Map Name: " + product.mName;
    if (NamesTheMaker(product))
        block += L" (Orvelt Product)";
    block += L"\nMap Id: " + std::to_wstring(product.mId);
    block += L"\nMap Version: " + ReportVersion(product.mVersion.Value());
    block += L"\nMap Type: " + ReportInstallType(product);
    block += L"\nCustom Drawn Map: ";
    block += CustomDrawTypesOpen(static_cast<std::uint16_t>(product.mId >> 16)) ? L"Yes" : L"No";
    block += L"\nDigital Elevation Model: ";
    block += product.mHasDem ? L"Yes" : L"No";
    return block + L"\n\n";
}
} // namespace

void GetIntersectingRegions(const geo::Polyline_t& line, const Product_t& product,
                            std::vector<unsigned int>& out)
{
    glo::Assert(line.size() >= 2, __FILE__, __LINE__);
    const BoundingBox_t lineBox = BoundingBoxOfGeoBox(geo::Box_t(line));
    const InstalledMaps_t::Maps_t* installed = InstalledTilesOf(product);
    if (installed != nullptr)
    {
        const LeafIndex_t& index = product.mRegionDir->LeafIndex();
        // Walks neighbouring pairs: three points give the segments 0-1 and 1-2. The assignment
        // takes the old point before the increment moves on.
        for (auto previous = line.begin(), point = previous + 1; point != line.end();
             previous = point++)
        {
            index.Search(SegmentBoundingBox(*previous, *point),
                         [&](const LeafIndex_t::Tile_t& tile)
                         {
                             // One tile can be reported by several segments, so repeats are
                             // expected here and removed at the end.
                             if (lineBox.Overlaps(tile.mBox) && TileInstalled(installed, tile.mId))
                                 out.push_back(tile.mId);
                         });
        }
    }
    // std::unique drops only neighbouring repeats, so sorting must come first: 7, 3, 7 becomes 3,
    // 7, 7 and then 3, 7.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void GetRegions(const Product_t& product, std::vector<unsigned int>& out)
{
    const InstalledMaps_t::Maps_t* installed = InstalledTilesOf(product);
    // Groups are passed over, since only leaves are tiles. Unlike GetIntersectingRegions, this
    // leaves the ids already in `out` untouched.
    for (const auto& [id, region] : product.mRegionDir->Regions())
        if (region->IsLeaf() && TileInstalled(installed, id))
            out.push_back(id);
}

std::wstring FindNoticeFile(const std::wstring& path)
{
    const std::wstring code = FindLangCode();
    if (code.empty())
        return path;
    const win::WPath_t split(path);
    // For "C:/Maps/notice.txt" and "deu" this is "C:/Maps/lang/deu/notice.txt".
    const std::wstring localized = split.Folder() + L"lang/" + code + L"/" + split.BaseExtension();
    return win::FileExists(localized) ? localized : path;
}

std::wstring GetProductsString()
{
    try
    {
        std::wstring report = L"\nInstalled Map Products:\n\n";
        for (const auto& [id, product] : ProductDirWithoutHandler().Products())
            if (id != NoMapProduct().mId)
                report += ProductReportBlock(product);
        return report;
    }
    catch (const win::FileNotFound_t&)
    {
        return L"None specified by application";
    }
    catch (...)
    {
        // A report must come whatever went wrong: no product, a bad installation, no memory.
        return L"None";
    }
}

bool SupportsNamedTrails(const unsigned int& productId)
{
    const ProductDir_t::Families_t& families = ProductDir().Families();
    const auto family = families.find(static_cast<std::uint16_t>(productId >> 16));
    // Tells only that a file is named, not that it exists; NamedTrailsFileOf checks that.
    return family != families.end() && family->second.NamedTrailsFile().IsKnown();
}

void SetCustomDrawTypesOpenQuery(CustomDrawTypesOpenQuery_t query)
{
    sCustomDrawTypesOpenQuery.store(query != nullptr ? query : &NoCustomDrawTypesOpen);
}

bool CustomDrawTypesOpen(std::uint16_t familyId)
{
    return sCustomDrawTypesOpenQuery.load()(familyId);
}

glo::Optional_t<std::wstring> NamedTrailsFileOf(std::uint32_t productId)
{
    const ProductDir_t& directory = ProductDir();
    const std::uint16_t familyId = static_cast<std::uint16_t>(productId >> 16);
    const auto family = directory.Families().find(familyId);
    if (family == directory.Families().end())
        return {};
    // The product's own folder, or that of the family's first product installed.
    auto product = directory.Products().find(productId);
    // The lowest id a family can have is its number shifted up, so lower_bound finds its first
    // installed product: for 0x00020005 the search starts at 0x00020000 and may find 0x00020001.
    // If the family has none, it lands on a later family's product or the end, which the next test
    // catches.
    if (product == directory.Products().end())
        product = directory.Products().lower_bound(std::uint32_t{familyId} << 16);
    if (product == directory.Products().end() || product->first >> 16 != familyId)
        return {};
    const glo::Optional_t<std::wstring> file = family->second.NamedTrailsFile();
    if (!file.IsKnown())
        return {};
    const std::wstring& folder = product->second.mProductPath;
    // An absolute path skips the join but must still pass the containment test below.
    std::filesystem::path path = win::FsPath(file.Value());
    if (path.is_relative())
        path = win::FsPath(folder) / path;
    std::error_code error;
    // canonical follows links and removes "..", and fails for a path that does not exist; the
    // error code keeps that failure from throwing.
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error || !std::filesystem::is_regular_file(resolved, error))
        return {};
    // Containment is judged on the resolved path, not on the text of the product file, since
    // "../other" or a link could lead out of the folder.
    const std::optional<std::wstring> real = win::ListedPath(resolved);
    if (!real || !win::LiesInside(folder, *real))
        return {};
    return glo::Optional_t<std::wstring>(*real);
}
} // namespace tdb
