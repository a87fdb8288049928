/*
 * Holds the registered strategies and routes each request to one of them. An open call works out
 * the file-system type, normally from the product's family in the product directory, picks the
 * first strategy that accepts it, and runs that strategy inside handlers that translate its
 * exceptions. The translated type depends on the call: a missing product image becomes a
 * MapException_t, while a missing bundle folder or map directory becomes a
 * fil::MediaUnavailable_t. Coverage calls choose by product instead and let the strategy's
 * exceptions through. The lists carry no lock, so registration has to be finished before other
 * threads use the factory.
 */
#include "MPL/databases/mpl_MapsDataFactory.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/map/mpl_Map.h"

#include "DSK/dsk_Exception.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Assert.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/win_FileException.h"

#include <sstream>

namespace mpl
{
namespace
{
// These lines end the message of each map-directory failure, including the one for a type no
// strategy accepts. A family without a map-directory path still gets its label, followed by
// nothing, because Value() is read only when the path is known.
std::wstring FactoryFamilyLines(const tdb::Family_t& family)
{
    std::wostringstream text;
    text << L"Family: " << family.mId << L"\n"
         << L"Mdr file name: " << (family.mMdrPath.IsKnown() ? family.mMdrPath.Value() : L"")
         << L"\n";
    return text.str();
}

// The opening text must bring its own trailing space, since the image name follows it directly.
// The id is written in decimal: product 0x00120003 reads 1179651 in the classic locale.
std::wstring FactoryImageLines(const std::wstring& opening, const std::wstring& image,
                               std::uint32_t productId)
{
    std::wostringstream text;
    text << opening << image << L"\n" << L"Product id: " << productId << L"\n";
    return text.str();
}

// Adds the product's folder to the usual image lines, so the message tells where the image was
// looked for as well as its name.
std::wstring FactoryNotFoundText(const tdb::Product_t& product, const std::wstring& image)
{
    return FactoryImageLines(L"File not found looking for image ", image, product.mId) + L"Path: " +
           product.mProductPath + L"\n";
}

std::wstring FactoryProductIdLine(std::uint32_t productId)
{
    std::wostringstream text;
    text << L"Product Id: " << productId << L"\n";
    return text.str();
}

// Runs the open and turns a missing file into the map exception of the product's image; a
// missing medium as well when asked.
template <class Open_t>
MapsDatabase_t FactoryOpenImage(const tdb::Product_t& product, const std::wstring& image,
                                bool mediumToo, Open_t open)
{
    try
    {
        // The open has to run inside this try block. That is why callers pass it as a function
        // instead of passing an opened database.
        return open();
    }
    catch (const win::FileNotFound_t&)
    {
        // The two missing-file types, from the win and fil layers, end in the same message. The
        // text of the caught exception is not carried over.
        throw MapException_t(__FILE__, __LINE__, FactoryNotFoundText(product, image));
    }
    catch (const fil::FileNotFound_t&)
    {
        throw MapException_t(__FILE__, __LINE__, FactoryNotFoundText(product, image));
    }
    catch (const fil::MediaUnavailable_t& e)
    {
        // The overload with a prompter passes false, so its caller receives the MediaUnavailable_t
        // itself, rethrown unchanged. The plain overload passes true and its caller sees a
        // MapException_t.
        if (!mediumToo)
            throw;
        throw MapException_t(__FILE__, __LINE__,
                             FactoryImageLines(L"File error when opening ", image, product.mId));
    }
}

// The product of an id; an unknown id is a map exception with its text and the tail given.
const tdb::Product_t& FactoryProduct(unsigned int productId, const std::wstring& tail)
{
    try
    {
        return tdb::ProductDir().FindProduct(productId);
    }
    catch (const tdb::ProductDir_t::ProductNotFound_t& e)
    {
        // The directory's own reason comes first and the tail after it, so each caller adds what
        // it knows: the image name for an open, the product id for a coverage request.
        throw MapException_t(__FILE__, __LINE__, e.Reason() + tail);
    }
}

const tdb::Product_t& FactoryProductForInfo(unsigned int productId)
{
    return FactoryProduct(productId, FactoryProductIdLine(productId));
}
} // namespace

MapsDataFactory_t::~MapsDataFactory_t() = default;

// Registration order is priority: when two strategies accept the same type, the one added first
// serves it and the later one is not asked.
void MapsDataFactory_t::AddOpenMapsDbStrategy(glo::AutoPtr<OpenMapsDbStrategyIntf_t>& strategy)
{
    mMapsDbStrategies.push_back(std::move(strategy));
}

void MapsDataFactory_t::AddLoadProductInfoStrategy(
    glo::AutoPtr<LoadProductInfoStrategyIntf_t>& strategy)
{
    mProductInfoStrategies.push_back(std::move(strategy));
}

void MapsDataFactory_t::AddOpenTimeZoneMapStrategy(
    glo::AutoPtr<OpenTimeZoneMapStrategyIntf_t>& strategy)
{
    mTimeZoneStrategies.push_back(std::move(strategy));
}

// The text in "what" is used only when no strategy accepts the type, where it becomes the last
// part of the message. The returned strategy stays owned by the list, so callers use it without
// deleting it.
const OpenMapsDbStrategyIntf_t& MapsDataFactory_t::MapsDbStrategy(tdb::FileSystemType_t type,
                                                                  const std::wstring& what) const
{
    for (const OpenMapsDbStrategyIntf_t* strategy : mMapsDbStrategies)
        if (strategy->Accepts(type))
            return *strategy;
    std::wostringstream text;
    text << L"No maps storage for file-system type " << type << L".\n" << what;
    throw MapException_t(__FILE__, __LINE__, text.str());
}

const LoadProductInfoStrategyIntf_t&
MapsDataFactory_t::ProductInfoStrategy(const tdb::Product_t& product) const
{
    // Here the strategy judges the whole product, so it may decide by more than the file-system
    // type.
    for (const LoadProductInfoStrategyIntf_t* strategy : mProductInfoStrategies)
        if (strategy->Accepts(product))
            return *strategy;
    std::wostringstream text;
    // The type is looked up only for this message. If the product's family is unknown,
    // ProductFileSystemType throws its own MapException_t and that one reaches the caller instead.
    text << L"No product information for file-system type " << ProductFileSystemType(product)
         << L".\n"
         << FactoryProductIdLine(product.mId);
    throw MapException_t(__FILE__, __LINE__, text.str());
}

MapsDatabase_t MapsDataFactory_t::OpenMapsDatabase(unsigned int productId,
                                                   const std::wstring& image,
                                                   const std::wstring& name) const
{
    const tdb::Product_t& product = FactoryProduct(productId, L"Image: " + image + L"\n");
    return OpenMapsDatabase(product, image, name);
}

MapsDatabase_t MapsDataFactory_t::OpenMapsDatabase(const tdb::Product_t& product,
                                                   const std::wstring& image,
                                                   const std::wstring& name) const
{
    // The strategy is chosen before the guarded open, so a refusal for the type or an unknown
    // family leaves here as it was thrown.
    const OpenMapsDbStrategyIntf_t& strategy = MapsDbStrategy(
        ProductFileSystemType(product), FactoryImageLines(L"Image: ", image, product.mId));
    return FactoryOpenImage(product, image, true,
                            [&] { return strategy.OpenMapsDatabase(product, image, name); });
}

MapsDatabase_t MapsDataFactory_t::OpenMapsDatabase(const tdb::Product_t& product,
                                                   const std::wstring& image,
                                                   const std::wstring& name,
                                                   glo::AutoPtr<dsk::MediaPrompterIntf_t> prompter,
                                                   const thr::CancelRequested_t& cancel) const
{
    const OpenMapsDbStrategyIntf_t& strategy = MapsDbStrategy(
        ProductFileSystemType(product), FactoryImageLines(L"Image: ", image, product.mId));
    return FactoryOpenImage(
        product, image, false,
        [&] { return strategy.OpenMapsDatabase(product, image, name, prompter, cancel); });
}

MapsDatabase_t MapsDataFactory_t::OpenMapsDatabase(const std::wstring& path) const
{
    const std::wstring text = L"Error opening map bundle from directory: " + path + L".\n";
    // A bare path has no product or family to take a type from, so the bundle type, 1, is asked
    // for directly.
    const OpenMapsDbStrategyIntf_t& strategy =
        MapsDbStrategy(gcBundleFileSystem, L"Path: " + path + L"\n");
    try
    {
        return strategy.OpenMapsDatabase(path);
    }
    catch (const win::FileNotFound_t&)
    {
        // A folder that is not there is reported as an unavailable medium, unlike a product image,
        // whose absence is a MapException_t. Callers that handle both must catch both types.
        throw fil::MediaUnavailable_t(__FILE__, __LINE__, text);
    }
    catch (const fil::FileNotFound_t&)
    {
        throw fil::MediaUnavailable_t(__FILE__, __LINE__, text);
    }
    catch (fil::MediaUnavailable_t& e)
    {
        // The exception is caught by non-const reference and rethrown with a plain throw, so the
        // same object travels on with its own text plus the path.
        e.AppendToWhat(text);
        throw;
    }
}

MapsDatabase_t MapsDataFactory_t::OpenMdrDatabase(const tdb::Family_t& family,
                                                  const thr::CancelRequested_t& cancel) const
{
    const std::wstring lines = FactoryFamilyLines(family);
    const OpenMapsDbStrategyIntf_t& strategy = MapsDbStrategy(family.mFileSystemType, lines);
    try
    {
        return strategy.OpenMdrDatabase(family, cancel);
    }
    catch (const dsk::BadStream_t&)
    {
        // A damaged image and a missing one differ in type: a bad stream is a MapException_t,
        // while a missing file is a MediaUnavailable_t.
        throw MapException_t(__FILE__, __LINE__, L"DSK Error finding MDR image file.\n" + lines);
    }
    catch (const win::FileNotFound_t&)
    {
        throw fil::MediaUnavailable_t(__FILE__, __LINE__,
                                      L"Error finding MDR image file.\n" + lines);
    }
    catch (const fil::FileNotFound_t&)
    {
        throw fil::MediaUnavailable_t(__FILE__, __LINE__,
                                      L"Error finding MDR image file.\n" + lines);
    }
    catch (fil::MediaUnavailable_t& e)
    {
        e.AppendToWhat(L"Error opening map directory image.\n" + lines);
        throw;
    }
}

MapsDatabase_t MapsDataFactory_t::OpenBaseMapDatabase(const tdb::Product_t& product,
                                                      const std::wstring& name) const
{
    const OpenMapsDbStrategyIntf_t& strategy = MapsDbStrategy(
        ProductFileSystemType(product), FactoryImageLines(L"Base map: ", name, product.mId));
    try
    {
        return strategy.OpenBaseMapDatabase(product, name);
    }
    catch (const dsk::BadStream_t&)
    {
        throw MapException_t(
            __FILE__, __LINE__,
            FactoryImageLines(L"DSK File error when opening  ", name, product.mId));
    }
    catch (const fil::MediaUnavailable_t&)
    {
        // For a base map, an unavailable medium takes the same exception type as a bad stream;
        // only the opening words of the message tell them apart.
        throw MapException_t(__FILE__, __LINE__,
                             FactoryImageLines(L"File error when opening ", name, product.mId));
    }
}

void MapsDataFactory_t::LoadProductBoundingPolys(unsigned int productId, Map_t& baseMap,
                                                 SpatialAreaIndex_t& index) const
{
    const tdb::Product_t& product = FactoryProductForInfo(productId);
    ProductInfoStrategy(product).LoadProductBoundingPolys(product, baseMap, index);
}

void MapsDataFactory_t::LoadProdctClipRegion(unsigned int productId, unsigned char resolution,
                                             const Map_t& map, unsigned int mapNumber,
                                             SpatialAreaIndex_t& index) const
{
    // The product is looked up to reject an unknown id and to choose the strategy; the strategy
    // itself is handed the bare id.
    const tdb::Product_t& product = FactoryProductForInfo(productId);
    ProductInfoStrategy(product).LoadProdctClipRegion(productId, resolution, map, mapNumber, index);
}

void MapsDataFactory_t::LoadProductPolyBoundingBoxes(const tdb::Product_t& product,
                                                     std::vector<PolyInfo_t>& boxes) const
{
    ProductInfoStrategy(product).LoadProductPolyBoundingBoxes(product, boxes);
}

geo::Box_t MapsDataFactory_t::ProductExtents(unsigned int productId) const
{
    const tdb::Product_t& product = FactoryProductForInfo(productId);
    return ProductInfoStrategy(product).ProductExtents(productId);
}

Map_t MapsDataFactory_t::OpenTimeZoneMap(const std::wstring& name) const
{
    // Guards the front() call below, which needs at least one registered strategy.
    glo::Assert(!mTimeZoneStrategies.empty(), __FILE__, __LINE__);
    // This interface has no Accepts to choose by, so the first one registered serves every
    // request.
    return mTimeZoneStrategies.front()->OpenTimeZoneMap(name);
}

MapsDataFactory_t& MapsDataFactory()
{
    static MapsDataFactory_t factory;
    return factory;
}

tdb::FileSystemType_t ProductFileSystemType(const tdb::Product_t& product)
{
    const tdb::ProductDir_t::Families_t& families = tdb::ProductDir().Families();
    // The family id is the high half of the product id: 0x00120003 belongs to family 18. After the
    // shift the value fits in 16 bits, so the cast loses nothing.
    const auto family = families.find(static_cast<std::uint16_t>(product.mId >> 16));
    if (family == families.end())
    {
        std::wostringstream text;
        text << L"No family of product " << product.mId << L".\n";
        throw MapException_t(__FILE__, __LINE__, text.str());
    }
    return family->second.mFileSystemType;
}
} // namespace mpl
