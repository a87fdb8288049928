#include "TDB/tdb_ProductDir.h"

#include "TDB/linux/tdb_BadProduct.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_InstalledProducts.h"
#include "TDB/tdb_RegionDir.h"
#include "TDB/tdb_VersionedProduct.h"

#include "BIN/bin_ifstream.h"
#include "GLO/glo_Assert.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_RegularFile.h"

#include <unistd.h>

#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace tdb
{
namespace
{
std::atomic<bool> sAllowNoMap{false};

// Format versions up to this one may come without a signature.
constexpr std::uint16_t scLastUnsignedFormat = 399;

// Whether the file and the bundle name one product: 2 and 3 stand for each other.
bool ProductIdsMatch(std::uint32_t fromBundle, std::uint32_t fromFile)
{
    if (fromBundle == fromFile)
        return true;
    return (fromBundle == 2 && fromFile == 3) || (fromBundle == 3 && fromFile == 2);
}

// Closes the descriptor on every way out.
class SignatureFile_t
{
public:
    explicit SignatureFile_t(const std::wstring& path) : mFd(win::OpenRegularFile(path, mSize)) {}
    ~SignatureFile_t()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    SignatureFile_t(const SignatureFile_t&) = delete;
    SignatureFile_t& operator=(const SignatureFile_t&) = delete;

    // Before the descriptor: opening sets it.
    std::uint64_t mSize = 0;
    int mFd;
};

std::mutex& ProductDirLock()
{
    static std::mutex lock;
    return lock;
}

// Never deleted: listeners and selections destroyed at exit may still deregister.
std::atomic<ProductDir_t*> sProductDir{nullptr};

glo::Optional_t<std::wstring> ProductNameFromDir(std::uint32_t productId)
{
    const ProductDir_t* directory = sProductDir.load();
    if (directory == nullptr)
        return {};
    const auto found = directory->Products().find(productId);
    if (found == directory->Products().end())
        return {};
    return found->second.mName;
}

ProductDir_t& BuildProductDir()
{
    if (ProductDir_t* built = sProductDir.load())
        return *built;
    const std::lock_guard<std::mutex> lock(ProductDirLock());
    if (ProductDir_t* built = sProductDir.load())
        return *built;
    const InstalledProducts_t& installed = InstalledProducts();
    auto directory =
        std::make_unique<ProductDir_t>(installed.FamilyInfo(), installed.ProductInfo());
    sProductDir.store(directory.release());
    SetProductNameLookup(&ProductNameFromDir);
    return *sProductDir.load();
}
} // namespace

ProductDir_t::ProductNotFound_t::ProductNotFound_t(const char* file, std::uint16_t line,
                                                   std::uint32_t id)
    : glo::Exception_t(file, line, std::wstring(), std::string(), false)
{
    AppendToWhat(L"Product " + std::to_wstring(id) + L" not found.\n");
}

ProductDir_t::ProductDir_t(const std::map<std::uint16_t, Family_t>& families,
                           const std::map<std::uint32_t, ProductInfo_t>& products)
    : mFamilies(families)
{
    if (products.empty() && !AllowNoMap())
        throw NoProductsInstalled_t(__FILE__, __LINE__);
    for (const auto& [id, info] : products)
    {
        // Only a regular file is opened, never through a link: a pipe named like a product
        // file would block.
        std::uint64_t size = 0;
        const int fd = win::OpenRegularFile(info.mTdbPath, size);
        if (fd >= 0)
            ::close(fd);
        bin::ifstream in;
        if (fd >= 0)
            in.open(info.mTdbPath, fil::FileIntf_t::eShareRead);
        if (fd < 0 || in.fail() || in.bad())
            throw BadProductInstallation_t(__FILE__, __LINE__, info.mFamilyName,
                                           L"Cannot open the tdb file", info.mProductPath);
        Product_t product(info.mFamilyName, info.mProductPath, info.mBaseMapPath, info.mTdbPath,
                          info.mNotice, info.mStartupLogos, info.mAboutLogos, info.mTilesByFile,
                          info.mDataFormat, info.mInstallType, info.mMapLogosPath, info.mInfoFlag);
        try
        {
            product.Read(in);
        }
        catch (BadProductInstallation_t& e)
        {
            e.ProductName(product.mName);
            e.ProductFolder(product.mProductPath);
            throw;
        }
        in.close();
        if (!ProductIdsMatch(id, product.mId))
            throw BadProductInstallation_t(__FILE__, __LINE__, product.mName,
                                           L"Mis-matched product IDs", product.mProductPath);
        VerifyTdbSignature(product);
        if (!mProducts.emplace(product.mId, product).second)
            throw BadProductInstallation_t(__FILE__, __LINE__, product.mName,
                                           L"Duplicate product ID", product.mProductPath);
    }
    if (AllowNoMap())
        mProducts.emplace(0, NoMapProduct());
}

const Product_t& ProductDir_t::FindProduct(unsigned int id) const
{
    const auto found = mProducts.find(id);
    if (found == mProducts.end())
        throw ProductNotFound_t(__FILE__, __LINE__, id);
    return found->second;
}

const Family_t& ProductDir_t::FindFamily(unsigned short id) const
{
    const auto found = mFamilies.find(id);
    if (found == mFamilies.end())
        throw ProductNotFound_t(__FILE__, __LINE__, id);
    return found->second;
}

void ProductDir_t::AddProduct(const Family_t& family, const Product_t& product)
{
    if (!IsProductAllowed(product) || mFamilies.contains(family.mId) ||
        mProducts.contains(product.mId))
        return;
    mFamilies.emplace(family.mId, family);
    mProducts.emplace(product.mId, product);
    NotifyUpdate();
}

void ProductDir_t::RemoveProduct(unsigned int id)
{
    if (id != 0)
    {
        // A copy: a listener may deregister while it is told.
        const std::set<ProductDirListener_t*> listeners = mListeners;
        for (ProductDirListener_t* listener : listeners)
            listener->ProductRemoved(id);
    }
    mProducts.erase(id);
    // The family goes with its last product: the products that stay keep their family.
    const std::uint16_t familyId = static_cast<std::uint16_t>(id >> 16);
    const auto sameFamily = mProducts.lower_bound(std::uint32_t(familyId) << 16);
    if (sameFamily == mProducts.end() || (sameFamily->first >> 16) != familyId)
        mFamilies.erase(familyId);

    if (mProducts.empty() ||
        (mProducts.size() == 1 && mProducts.begin()->first == 0 && !AllowNoMap()))
        throw NoProductsInstalled_t(__FILE__, __LINE__);
    NotifyUpdate();
}

bool ProductDir_t::IsProductAllowed(const Product_t& product) const
{
    return mFilter.get() == nullptr || mFilter->IsAllowed(product);
}

void ProductDir_t::ApplyFilter(glo::AutoPtr<ProductFilterIntf_t>& filter)
{
    mFilter.reset(filter.Take());
    if (mFilter.get() == nullptr)
        return;
    std::vector<std::uint32_t> rejected;
    for (const auto& [id, product] : mProducts)
        if (!mFilter->IsAllowed(product))
            rejected.push_back(id);
    for (std::uint32_t id : rejected)
        RemoveProduct(id);
}

void ProductDir_t::GetVersionedProducts(VersionedProducts_t& products) const
{
    products.clear();
    for (const auto& [id, product] : mProducts)
        AddProductToVersionedProducts(product, products);
}

bool ProductDir_t::AllowNoMap()
{
    return sAllowNoMap.load();
}

void ProductDir_t::AllowNoMap(bool allow)
{
    sAllowNoMap.store(allow);
}

bool ProductDir_t::AllowMapInstallation()
{
    return tdb::AllowMapInstallation();
}

void ProductDir_t::AllowMapInstallation(bool allow)
{
    tdb::AllowMapInstallation(allow);
}

void ProductDir_t::AddListener(ProductDirListener_t* listener) const
{
    glo::Assert(listener != nullptr, __FILE__, __LINE__);
    mListeners.insert(listener);
}

void ProductDir_t::RemoveListener(ProductDirListener_t* listener) const
{
    mListeners.erase(listener);
}

void ProductDir_t::VerifyTdbSignature(const Product_t& product) const
{
    // 1. Old formats may come unsigned.
    const std::vector<std::uint8_t>& stored = product.mSignature.Bytes();
    if (stored.empty() && product.mFormatVersion <= scLastUnsignedFormat)
        return;
    const auto bad = [&product](std::uint16_t line)
    {
        return BadProductInstallation_t(__FILE__, line, product.mName, std::wstring(),
                                        product.mProductPath);
    };
    // 2. The stored signature has its exact size.
    if (stored.size() != gcSignatureBytes)
        throw bad(__LINE__);
    // 3. The file is still there.
    if (!win::FoundFile_t(product.mTdbPath).IsValid())
        throw bad(__LINE__);
    // 4. It can be opened, as a regular file.
    const SignatureFile_t file(product.mTdbPath);
    if (file.mFd < 0)
        throw bad(__LINE__);
    // 5. Its size fits 32 bits.
    if (file.mSize > std::numeric_limits<std::uint32_t>::max())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    if (file.mSize < gcSignatureRecordBytes)
        throw bad(__LINE__);
    // 6. and 7. The signature of every byte before the signature record must be the stored
    // one.
    SignatureDigest_t digest{};
    if (!ComputeSignature(file.mFd, file.mSize - gcSignatureRecordBytes, digest) ||
        !SignatureMatches(stored, digest))
        throw bad(__LINE__);
}

void ProductDir_t::NotifyUpdate() const
{
    const std::set<ProductDirListener_t*> listeners = mListeners;
    for (ProductDirListener_t* listener : listeners)
        listener->ProductDirUpdate();
}

ProductDir_t& ProductDir()
{
    try
    {
        return BuildProductDir();
    }
    catch (const BadProductInstallation_t& e)
    {
        HandleBadProduct(e);
    }
}

ProductDir_t& ProductDirWithoutHandler()
{
    return BuildProductDir();
}

const Product_t& NoMapProduct()
{
    static const Product_t product(0);
    return product;
}
} // namespace tdb
