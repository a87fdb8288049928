#pragma once
// A map product bundle: a folder ("*.omap") holding a map-product description, version 2
// ("Info_v2.xml") or version 1 ("Info.xml"), and below it one folder per product. The
// bundle turns its description into the family entry and the product entries of the
// installed-products tables.
//
// Every path of a description is relative. A text that is absolute or holds "..", or a path
// that leaves the bundle folder (family files, product folders) or its product folder (the
// product's files and folders) once symbolic links are resolved, makes the bundle bad:
// Info then adds nothing of it.

#include "TDB/tdb_Family.h"
#include "TDB/tdb_ProductInfo.h"

#include "XML/xml_Classes.h"
#include "XML/xml_Document.h"

#include <cstdint>
#include <map>
#include <string>

namespace xml
{
class OStream_t;
}

namespace tdb
{
using FamilyTable_t = std::map<std::uint16_t, Family_t>;
using ProductTable_t = std::map<std::uint32_t, ProductInfo_t>;

// Larger descriptions are not read.
inline constexpr std::uint64_t gcMaxBundleDescriptionBytes = 16 * 1024 * 1024;

class ProductBundle_t
{
public:
    // Reads the folder's "Info_v2.xml" (or "info_v2.xml" when that is not readable) against
    // the version 2 schema; when that fails, "Info.xml" (or "info.xml") against version 1.
    // Only a regular file of at most gcMaxBundleDescriptionBytes inside the folder is read.
    // Throws BadProductInstallation_t (product name: the version 1 path tried) when neither
    // reads.
    explicit ProductBundle_t(const std::wstring& folder);

    // Adds the bundle's family and products to the tables; entries already there are kept.
    // A family id already known adds nothing; a product id already known ends the products.
    // Version 1 paths are spelled as on disk, and files not found are left out with a line
    // in the debug log. Throws BadProductInstallation_t:
    // - for a bad bundle (a path leaving its folder, a version 1 product folder not found,
    //   an id above 65535): nothing of the bundle is added;
    // - for a version 2 product without files or without a "TDB" file, and for the family
    //   checks of Family_t: what was added before stays.
    void Info(FamilyTable_t& families, ProductTable_t& products) const;

    // Version 2 descriptions, edited in memory only. Appends a "File" to the family's files
    // when the family has an "ID" and "Files"; halts through glo::Assert for a version 1
    // description. Throws what the writer and the reader throw.
    void AddFileToMp2Bundle(const std::wstring& path, const std::wstring& id);
    // Whether the family's files hold one of that path and id, both compared without regard
    // to case; false for version 1 and for a family without "ID" or "Files".
    bool IsFileAddedToMp2Bundle(const std::wstring& path, const std::wstring& id) const;
    bool IsMp2Bundle() const;
    // The description as a whole document.
    void Write(xml::OStream_t& stream) const;

    // The folder given, with "/".
    const std::wstring& Path() const { return mPath; }

private:
    void ReadDescription(const std::wstring& name, const std::wstring& lowerCaseName,
                         const xml::Namespaces_t& namespaces);

    xml::Document_t mDocument;
    std::wstring mPath;
};
} // namespace tdb
