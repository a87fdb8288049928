/*
 * Reads a bundle's XML description and turns it into family and product entries. The constructor
 * fills mDocument through ReadDescription, version 2 first, and Info picks InfoFromV1 or
 * InfoFromV2 by the type of the root. Both pass the paths they store through BundlePaths_t, which
 * refuses those that leave their folder, and gather the results in BundleEntries_t, so the
 * caller's tables change only in Commit. The exception type decides what survives an error:
 * BadBundle_t drops everything gathered, its base class keeps it. Edits write the changed family
 * out as text and read it back into mDocument.
 */
#include "TDB/linux/tdb_ProductBundle.h"

#include "TDB/tdb_Exception.h"
#include "TDB/tdb_MapProductv1.h"
#include "TDB/tdb_MapProductv2.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_String.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileException.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_RegularFile.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>

namespace tdb
{
namespace
{
// The largest value of 16 bits, so that a family id and a product id fit side by side in one
// 32-bit product key.
constexpr std::uint32_t gcMaxBundleId = 65535;

// A bad bundle: a path of its description that leaves its folder, a product folder not
// found, an id out of range. Info adds nothing of such a bundle.
class BadBundle_t : public BadProductInstallation_t
{
public:
    BadBundle_t(const char* file, std::uint16_t line, const std::wstring& familyName,
                const std::wstring& text, const std::wstring& bundlePath)
        : BadProductInstallation_t(file, line, familyName, text, bundlePath)
    {
    }
};

// The entries of one bundle, added to the caller's tables only once they are complete or
// the description ends in an error that keeps what came before.
class BundleEntries_t
{
public:
    BundleEntries_t(const FamilyTable_t& families, const ProductTable_t& products)
        : mFamilies(families), mProducts(products)
    {
    }

    bool HasFamily(std::uint16_t id) const
    {
        return mFamilies.contains(id) || mNewFamilies.contains(id);
    }
    // The pending entries count too, so a product listed twice in one description is found just
    // like one added by an earlier bundle.
    bool HasProduct(std::uint32_t id) const
    {
        return mProducts.contains(id) || mNewProducts.contains(id);
    }
    void Add(Family_t family)
    {
        // Copied first, so the key does not depend on an object that is being moved from.
        const std::uint16_t id = family.mId;
        mNewFamilies.emplace(id, std::move(family));
    }
    void Add(std::uint32_t id, ProductInfo_t product)
    {
        mNewProducts.emplace(id, std::move(product));
    }

    // Hands the entries over; call once.
    void Commit(FamilyTable_t& families, ProductTable_t& products)
    {
        // merge moves over only the entries whose key is not yet in the target, so what the caller
        // already had wins. No entry is copied.
        families.merge(mNewFamilies);
        products.merge(mNewProducts);
    }

private:
    // The caller's tables, used for lookups only. They must outlive this object.
    const FamilyTable_t& mFamilies;
    const ProductTable_t& mProducts;
    FamilyTable_t mNewFamilies;
    ProductTable_t mNewProducts;
};

// Joins the paths of one bundle and keeps them inside it.
class BundlePaths_t
{
public:
    BundlePaths_t(const std::wstring& bundlePath, const std::wstring& familyName)
        : mBundlePath(bundlePath), mFamilyName(familyName)
    {
    }

    const std::wstring& Bundle() const { return mBundlePath; }

    // base + text, and "/" after a text that is not empty and does not end in one when
    // asFolder is set. The text must be relative without "..", and the result must stay in
    // root once links are resolved.
    std::wstring Join(const std::wstring& base, const std::wstring& text, bool asFolder,
                      const std::wstring& root) const
    {
        if (!text.empty() && text.front() == L'/')
            Refuse(L"Absolute path in the map product description: " + text);
        // Whole components are compared, so "a/../b" is refused while "a..b/c" passes. The last
        // component ends at the end of the text; start then lies beyond the size and the loop
        // stops.
        for (std::size_t start = 0; start <= text.size();)
        {
            std::size_t end = text.find(L'/', start);
            if (end == std::wstring::npos)
                end = text.size();
            if (text.compare(start, end - start, L"..") == 0)
                Refuse(L"Path with \"..\" in the map product description: " + text);
            start = end + 1;
        }
        // Plain concatenation: a base that is a folder must already end in "/". An empty text
        // gives the base itself, without a second "/".
        std::wstring path = base + text;
        if (asFolder && !text.empty() && text.back() != L'/')
            path += L'/';
        // Checked after the text, because a path without ".." can still leave the folder through a
        // link.
        CheckInside(root, path);
        return path;
    }

    // The path spelled as on disk, which must still lie in root; unknown, with a line in the
    // debug log, when it is not found.
    glo::Optional_t<std::wstring> OnDisk(const std::wstring& path, const std::wstring& root) const
    {
        // The trailing "/" marks a folder. It is taken off for the lookup and put back afterwards,
        // since product paths are later appended directly to the result.
        const bool folder = !path.empty() && path.back() == L'/';
        std::wstring found;
        try
        {
            found = win::GetFilenameOnDisk(folder ? path.substr(0, path.size() - 1) : path);
        }
        catch (const win::FileNotFound_t&)
        {
            win::DebugServer().PrintStr((L"Missing file: " + path + L"\n").c_str());
            return {};
        }
        if (folder)
            found += L'/';
        // The spelling found can differ from the one Join checked and so name another entry, which
        // has to pass the same test.
        CheckInside(root, found);
        return found;
    }

    // Throws the type that makes Info drop the whole bundle. A plain BadProductInstallation_t
    // would let the entries gathered so far through.
    [[noreturn]] void Refuse(const std::wstring& text) const
    {
        throw BadBundle_t(__FILE__, __LINE__, mFamilyName, text, mBundlePath);
    }

private:
    void CheckInside(const std::wstring& root, const std::wstring& path) const
    {
        if (!LiesInside(root, path))
            Refuse(L"Path outside its folder in the map product description: " + path);
    }

    // The rule of win::LiesInside, with the folders resolved once per bundle: descriptions
    // list thousands of files in a few folders. The texts hold no "..", so a path that is no
    // link lies where its folder lies; only a link is resolved on its own. A path the system
    // cannot look at for another reason than its absence (a name over 255 bytes, a folder
    // that may not be searched) lies nowhere, as win::LiesInside cannot resolve it either.
    bool LiesInside(const std::wstring& root, const std::wstring& path) const
    {
        std::wstring trimmed = path;
        // With a trailing "/" lstat would follow a link to a folder and the link would go
        // unnoticed.
        while (trimmed.size() > 1 && trimmed.back() == L'/')
            trimmed.pop_back();
        const auto slash = trimmed.rfind(L'/');
        const std::filesystem::path* base = Resolved(root);
        if (base == nullptr)
            return false;
        const std::string narrow = glo::Utf8(trimmed);
        struct stat status;
        // lstat describes the link itself; stat would describe its target.
        const bool looked = ::lstat(narrow.c_str(), &status) == 0;
        // A path that does not exist is not refused here: it is judged by its parent folder below.
        // Descriptions may name files that are not on disk.
        if (!looked && errno != ENOENT && errno != ENOTDIR)
            return false;
        if (looked && S_ISLNK(status.st_mode))
        {
            // A link is judged by where it leads: "b/x" pointing to "/etc" resolves to "/etc",
            // which is not below "b".
            std::error_code error;
            const std::filesystem::path full = std::filesystem::weakly_canonical(narrow, error);
            return !error && Below(full.lexically_normal(), *base);
        }
        // A name without "/" lies in the working folder and "/name" in the root; otherwise the
        // parent is the text before the last "/".
        const std::filesystem::path* parent =
            Resolved(slash == std::wstring::npos ? std::wstring(L".")
                     : slash == 0                ? std::wstring(L"/")
                                                 : trimmed.substr(0, slash));
        if (parent == nullptr)
            return false;
        // Files of one folder share the answer: "logos/a" and "logos/b" give the same pair of
        // pointers, so Below runs once for both.
        auto known = mBelow.find({parent, base});
        if (known == mBelow.end())
            known = mBelow.emplace(std::pair{parent, base}, Below(*parent, *base)).first;
        // Outside its folder's folder, the path may still be the folder itself.
        return known->second ||
               (*parent / glo::Utf8(trimmed.substr(slash == std::wstring::npos ? 0 : slash + 1)))
                       .lexically_normal() == *base;
    }

    // Whether the resolved path is the resolved folder or lies in it.
    static bool Below(const std::filesystem::path& path, const std::filesystem::path& folder)
    {
        // For the folder "/m/b", "/m/b/p" gives "p" and "/m/b" gives ".", both accepted; "/m/bc"
        // gives "../bc" and is refused, where comparing the texts as prefixes would accept it. An
        // empty result means that no relative path exists.
        const std::filesystem::path relative = path.lexically_relative(folder);
        return !relative.empty() && *relative.begin() != "..";
    }

    // The folder with its links resolved; null when it cannot be.
    const std::filesystem::path* Resolved(const std::wstring& folder) const
    {
        // The key is the text as passed, so the root "/m/b/" and the parent "/m/b" are two entries
        // with equal paths. This is why the fallback in LiesInside compares the paths and not the
        // pointers.
        auto found = mResolved.find(folder);
        if (found == mResolved.end())
        {
            std::wstring trimmed = folder;
            while (trimmed.size() > 1 && trimmed.back() == L'/')
                trimmed.pop_back();
            std::error_code error;
            const std::filesystem::path resolved =
                std::filesystem::weakly_canonical(glo::Utf8(trimmed), error);
            found = mResolved
                        .emplace(folder, error ? std::optional<std::filesystem::path>()
                                               : std::optional(resolved.lexically_normal()))
                        .first;
        }
        // A failure is remembered as an empty optional and gives null again without another try.
        return found->second ? &*found->second : nullptr;
    }

    std::wstring mBundlePath;
    std::wstring mFamilyName;
    // Mutable because the const checks fill it. Map nodes do not move and nothing is erased, so
    // the addresses handed out stay valid as keys of mBelow for the life of this object.
    mutable std::map<std::wstring, std::optional<std::filesystem::path>> mResolved;
    mutable std::map<std::pair<const std::filesystem::path*, const std::filesystem::path*>, bool>
        mBelow;
};

std::uint16_t BundleId(const BundlePaths_t& paths, std::uint32_t id)
{
    // Must come before the narrowing: 65536 would turn into 0 and 65537 into 1, and so pass for
    // the id of another family or product.
    if (id > gcMaxBundleId)
        paths.Refuse(L"ID above 65535 in the map product description: " + std::to_wstring(id));
    return static_cast<std::uint16_t>(id);
}

// Only the exact text "NT" gives 1; other spellings such as "nt" give 0.
DataFormat_t BundleDataFormat(const std::wstring& text)
{
    return text == L"NT" ? 1 : 0;
}

void InfoFromV1(const mp1::Family_t& family, const std::wstring& bundlePath,
                BundleEntries_t& entries)
{
    const std::wstring& name = family.Name.Value();
    const BundlePaths_t paths(bundlePath, name);
    // Without an "ID" no family entry is made, but the products are still added. Their keys then
    // have 0 in the upper half and equal the product's own id.
    std::uint16_t familyId = 0;
    if (family.ID.IsKnown())
    {
        familyId = BundleId(paths, family.ID.Value().Value());
        if (entries.HasFamily(familyId))
            return;
        const auto familyFile = [&](const xml::Optional_t<mp1::String_t>& text, bool asFolder)
        {
            if (!text.IsKnown())
                return glo::Optional_t<std::wstring>();
            return paths.OnDisk(paths.Join(bundlePath, text.Value().Value(), asFolder, bundlePath),
                                bundlePath);
        };
        const glo::Optional_t<std::wstring> idx = familyFile(family.IDX, false);
        // MDR is the one family path treated as a folder, so it ends in "/".
        const glo::Optional_t<std::wstring> mdr = familyFile(family.MDR, true);
        const glo::Optional_t<std::wstring> trf = familyFile(family.TRF, false);
        const glo::Optional_t<std::wstring> typ = familyFile(family.TYP, false);
        entries.Add(Family_t(familyId, name, eBundle, 1, mdr, idx, trf, typ, {}, {}, {}, {}, {}));
    }
    for (const mp1::Product_t& product : family.SubProduct)
    {
        // Family 5 and product 2 give 5 * 65536 + 2 = 327682. The cast keeps the shift unsigned
        // for family ids from 32768 on, and BundleId keeps the product id out of the upper half.
        const std::uint32_t id =
            std::uint32_t(familyId) << 16 | BundleId(paths, product.ID.Value());
        if (entries.HasProduct(id))
            return;
        const glo::Optional_t<std::wstring> folder = paths.OnDisk(
            paths.Join(bundlePath, product.Directory.Value(), true, bundlePath), bundlePath);
        // Without its folder the product's paths would be relative to the working folder.
        if (!folder.IsKnown())
            paths.Refuse(L"Product folder not found: " + product.Directory.Value());
        const std::wstring& productPath = folder.Value();
        // The product folder is both base and limit, so a product cannot point into the folder of
        // its neighbour even though that lies in the same bundle.
        const auto productFile = [&](const std::wstring& text, bool asFolder)
        { return paths.OnDisk(paths.Join(productPath, text, asFolder, productPath), productPath); };
        std::vector<std::wstring> startupLogos;
        std::vector<std::wstring> aboutLogos;
        // One loop fills both lists in the order of the description. A logo that is not on disk is
        // left out and the product is still added.
        for (const auto& [logos, texts] :
             {std::pair{&startupLogos, &product.StartupLogo}, {&aboutLogos, &product.AboutLogo}})
            for (const mp1::String_t& text : *texts)
                if (const glo::Optional_t<std::wstring> logo = productFile(text.Value(), false);
                    logo.IsKnown())
                    logos->push_back(logo.Value());
        // The TDB file and the base map go through Join alone: they keep the spelling of the
        // description and may be absent from disk, unlike the logos and the notice.
        entries.Add(id, ProductInfo_t(
                            name, paths.Join(productPath, product.TDB.Value(), false, productPath),
                            paths.Join(productPath, product.BaseMap.Value(), true, productPath),
                            productPath, startupLogos, aboutLogos,
                            product.Notice.IsKnown()
                                ? productFile(product.Notice.Value().Value(), false)
                                : glo::Optional_t<std::wstring>(),
                            {}, false, BundleDataFormat(family.DataFormat.Value()), eBundle,
                            product.MapLogosPath.IsKnown()
                                ? productFile(product.MapLogosPath.Value().Value(), true)
                                : glo::Optional_t<std::wstring>(),
                            false));
    }
}

// Unlike InfoFromV1, this stores the joined paths without calling OnDisk. They keep the
// description's spelling, and a missing file or product folder does not stop the product.
void InfoFromV2(const mp2::Family_t& family, const std::wstring& bundlePath,
                BundleEntries_t& entries)
{
    const std::wstring& name = family.Name.Value();
    const BundlePaths_t paths(bundlePath, name);
    std::uint16_t familyId = 0;
    if (family.ID.IsKnown())
    {
        familyId = BundleId(paths, family.ID.Value().Value());
        if (entries.HasFamily(familyId))
            return;
        glo::Optional_t<std::wstring> idx;
        glo::Optional_t<std::wstring> mdr;
        glo::Optional_t<std::wstring> trf;
        glo::Optional_t<std::wstring> typ;
        Family_t::ExtraFiles_t extraFiles;
        if (family.Files.IsKnown())
            for (const mp2::File_t& file : family.Files.Value().File)
            {
                const std::wstring& kind = file.id.Value();
                // Joined before the kind is looked at, so a path that leaves the bundle makes it
                // bad under an unknown id too.
                const std::wstring path =
                    paths.Join(bundlePath, file.Value(), kind == L"MDR", bundlePath);
                // When one of these four ids is repeated, the later path replaces the earlier one.
                if (kind == L"IDX")
                    idx = path;
                else if (kind == L"MDR")
                    mdr = path;
                else if (kind == L"TRF")
                    trf = path;
                else if (kind == L"TYP")
                    typ = path;
                else
                    extraFiles.emplace(kind, path);
            }
        entries.Add(Family_t(familyId, name, eBundle, 1, mdr, idx, trf, typ, extraFiles));
    }
    for (const mp2::Product_t& product : family.SubProduct)
    {
        const std::uint32_t id =
            std::uint32_t(familyId) << 16 | BundleId(paths, product.ID.Value());
        if (entries.HasProduct(id))
            return;
        const std::wstring productPath =
            paths.Join(bundlePath, product.Directory.Value(), true, bundlePath);
        const std::wstring baseMapPath =
            paths.Join(productPath, product.BaseMap.Value(), true, productPath);
        // Here and for a missing "TDB" below the plain type is thrown instead of calling Refuse,
        // so Info keeps the family and the products gathered before this one.
        if (product.Files.File.empty())
            throw BadProductInstallation_t(__FILE__, __LINE__, name, std::wstring(),
                                           std::wstring());
        glo::Optional_t<std::wstring> tdbPath;
        glo::Optional_t<std::wstring> notice;
        glo::Optional_t<std::wstring> utf8Notice;
        std::vector<std::wstring> startupLogos;
        std::vector<std::wstring> aboutLogos;
        for (const mp2::File_t& file : product.Files.File)
        {
            const std::wstring& kind = file.id.Value();
            // Called only for the kinds named below. A file of another kind is passed over without
            // its path being joined or checked.
            const auto path = [&]
            { return paths.Join(productPath, file.Value(), false, productPath); };
            // A repeated TDB file or notice replaces the earlier one, while logos are collected in
            // order.
            if (kind == L"TDB")
                tdbPath = path();
            else if (kind == L"Notice")
                notice = path();
            else if (kind == L"NoticeUtf8")
                utf8Notice = path();
            else if (kind == L"StartupLogo")
                startupLogos.push_back(path());
            else if (kind == L"AboutLogo")
                aboutLogos.push_back(path());
        }
        if (!tdbPath.IsKnown())
            throw BadProductInstallation_t(__FILE__, __LINE__, name, std::wstring(),
                                           std::wstring());
        entries.Add(
            id, ProductInfo_t(
                    name, tdbPath.Value(), baseMapPath, productPath, startupLogos, aboutLogos,
                    notice, utf8Notice, false, BundleDataFormat(family.DataFormat.Value()), eBundle,
                    product.MapLogosPath.IsKnown()
                        ? glo::Optional_t<std::wstring>(paths.Join(
                              productPath, product.MapLogosPath.Value().Value(), true, productPath))
                        : glo::Optional_t<std::wstring>(),
                    false));
    }
}

// The description's path: the name, or the lower-case name when the first is not readable.
std::wstring BundleDescriptionPath(const std::wstring& folder, const std::wstring& name,
                                   const std::wstring& lowerCaseName)
{
    const std::wstring path = folder + name;
    // The lower-case path is returned without a test of its own; if it cannot be read either,
    // BundleDescriptionBytes reports it.
    return access(glo::Utf8(path).c_str(), R_OK) == 0 ? path : folder + lowerCaseName;
}

// The failures reported here are xml::Exception_t, the type the constructor catches, so a version
// 2 description that is missing or too large leads on to version 1.
std::string BundleDescriptionBytes(const std::wstring& folder, const std::wstring& path)
{
    if (!win::LiesInside(folder, path))
        throw xml::Exception_t(__FILE__, __LINE__, L"The description leaves its bundle: " + path);
    std::uint64_t size = 0;
    const int fd = win::OpenRegularFile(path, size);
    if (fd < 0)
        throw xml::Exception_t(__FILE__, __LINE__, L"Cannot read the description " + path);
    std::string bytes;
    // The size is tested here and again after the close, so that a description that is too large
    // does not leave the descriptor open when the exception is thrown.
    if (size <= gcMaxBundleDescriptionBytes)
    {
        bytes.resize(size);
        std::size_t done = 0;
        while (done < bytes.size())
        {
            // read may deliver less than asked for, so each round goes on behind the bytes already
            // there. A call interrupted by a signal is simply repeated.
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        // When the file ends early or a read fails, done is below the size; the cut removes the
        // zero bytes that the first resize put there.
        bytes.resize(done);
    }
    ::close(fd);
    if (size > gcMaxBundleDescriptionBytes)
        throw xml::Exception_t(__FILE__, __LINE__, L"The description is too large: " + path);
    return bytes;
}

} // namespace

ProductBundle_t::ProductBundle_t(const std::wstring& folder) : mPath(folder)
{
    // Names are appended to mPath directly here and in Info, so the "/" has to be in place before
    // the first read.
    if (!mPath.empty() && mPath.back() != L'/')
        mPath += L'/';
    // Only an xml::Exception_t leads on to version 1. Another exception leaves the constructor at
    // once.
    try
    {
        ReadDescription(L"Info_v2.xml", L"info_v2.xml",
                        mp2::Namespaces(win::ResourceId_t(L"MapProductv2.xsd", L"")));
        return;
    }
    catch (const xml::Exception_t&)
    {
    }
    try
    {
        ReadDescription(L"Info.xml", L"info.xml",
                        mp1::Namespaces(win::ResourceId_t(L"MapProductv1.xsd", L"")));
    }
    catch (const xml::Exception_t&)
    {
        throw BadProductInstallation_t(__FILE__, __LINE__,
                                       BundleDescriptionPath(mPath, L"Info.xml", L"info.xml"),
                                       std::wstring(), std::wstring());
    }
}

void ProductBundle_t::ReadDescription(const std::wstring& name, const std::wstring& lowerCaseName,
                                      const xml::Namespaces_t& namespaces)
{
    const std::wstring path = BundleDescriptionPath(mPath, name, lowerCaseName);
    try
    {
        xml::IStringStream_t stream(BundleDescriptionBytes(mPath, path), namespaces);
        mDocument.Read(stream);
    }
    catch (xml::Exception_t& e)
    {
        // Caught by reference and passed on with a bare throw, so the same object travels on with
        // its type and the added path.
        e.AppendToWhat(L" in " + path);
        throw;
    }
}

void ProductBundle_t::Info(FamilyTable_t& families, ProductTable_t& products) const
{
    // Lookups go to the caller's tables through references, while new entries stay in this object
    // until Commit.
    BundleEntries_t entries(families, products);
    const xml::Wildcard_t* root = mDocument.Root().Get();
    try
    {
        if (const auto* v1 = dynamic_cast<const mp1::Family_t*>(root))
            InfoFromV1(*v1, mPath, entries);
        else if (const auto* v2 = dynamic_cast<const mp2::Family_t*>(root))
            InfoFromV2(*v2, mPath, entries);
        else
            glo::Assert(false, __FILE__, __LINE__);
    }
    catch (const BadBundle_t&)
    {
        // This handler must stand before the one for its base class, which would commit the
        // entries. An exception of another type passes both handlers and leaves the tables as they
        // were.
        throw;
    }
    catch (const BadProductInstallation_t&)
    {
        entries.Commit(families, products);
        throw;
    }
    entries.Commit(families, products);
}

// Appends without looking for an equal entry; a caller that wants each file once asks
// IsFileAddedToMp2Bundle first.
void ProductBundle_t::AddFileToMp2Bundle(const std::wstring& path, const std::wstring& id)
{
    glo::Assert(IsMp2Bundle(), __FILE__, __LINE__);
    const auto& family = mDocument.Get<mp2::Family_t>();
    xml::Optional_t<mp2::Files_t> files = family.Files;
    // Without an "ID" or "Files" the list stays as it is, and the document is still written and
    // read again.
    if (family.ID.IsKnown() && family.Files.IsKnown())
    {
        xml::Vector_t<mp2::File_t> list = family.Files.Value().File;
        list.emplace_back(path, id, xml::Optional_t<mp2::String_t>());
        files = mp2::Files_t(list);
    }
    // A new family is built from the parts of the old one, with only the files exchanged.
    const mp2::Family_t edited(
        family.Name, family.InstallationID, family.DataVersion, family.DataFormat, family.ID, files,
        family.SubProduct, family.Extensions, xml::OptXercesString_t(), xml::OptXercesString_t());
    // The round trip through text has the edited family read against the version 2 schema, like a
    // description from disk.
    xml::OStringStream_t text;
    edited.Write(text);
    xml::IStringStream_t stream(text.Str(),
                                mp2::Namespaces(win::ResourceId_t(L"MapProductv2.xsd", L"")));
    // Comes last, because family was taken from the document whose content is replaced here.
    mDocument.Read(stream);
}

bool ProductBundle_t::IsFileAddedToMp2Bundle(const std::wstring& path, const std::wstring& id) const
{
    if (!IsMp2Bundle())
        return false;
    const auto& family = mDocument.Get<mp2::Family_t>();
    // The same condition under which AddFileToMp2Bundle appends, so for such a family the answer
    // stays false even after a call to it.
    if (!family.ID.IsKnown() || !family.Files.IsKnown())
        return false;
    // Path and id must match in the same entry; one file with the path and another with the id do
    // not count.
    const glo::WNoCaseEqualTo_t equal(win::Utf8Encoding());
    for (const mp2::File_t& file : family.Files.Value().File)
        if (equal(file.Value(), path) && equal(file.id.Value(), id))
            return true;
    return false;
}

bool ProductBundle_t::IsMp2Bundle() const
{
    // A null root gives null as well, so it counts as not being version 2.
    return dynamic_cast<const mp2::Family_t*>(mDocument.Root().Get()) != nullptr;
}

void ProductBundle_t::Write(xml::OStream_t& stream) const
{
    // The root is dereferenced next, so an empty document has to stop here.
    glo::Assert(!mDocument.Root().Empty(), __FILE__, __LINE__);
    mDocument.Root()->Write(stream);
}
} // namespace tdb
