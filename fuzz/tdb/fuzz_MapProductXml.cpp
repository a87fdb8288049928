// Reads arbitrary bytes as the description of a product bundle: the first byte picks the
// file, "Info_v2.xml" (even) or "Info.xml" (odd), the rest is its text. The scratch bundle
// holds a product folder "P1" with a product file, and a link "Out" to a folder beside the
// bundle. The bundle is read and asked for its family and products; only the catalogue's and
// the XML runtime's exceptions may leave, and every path it gives must lie in the bundle.
#include "fuzz_Target.h"

#include "TDB/linux/tdb_ProductBundle.h"
#include "TDB/tdb_Exception.h"

#include "GLO/glo_String.h"
#include "WIN/win_PathContainment.h"
#include "XML/xml_Exception.h"
#include "XML/xml_OutputStream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
std::filesystem::path gFuzzBundleRoot;

// The scratch bundle, made once and removed at exit: <temp>/Fuzz.omap with P1/p.tdb, and
// Out -> <temp>/outside.
const std::filesystem::path& FuzzBundleFolder()
{
    static const std::filesystem::path bundle = []
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvane-fuzz-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        const std::filesystem::path root(pattern);
        gFuzzBundleRoot = root;
        std::atexit(
            []
            {
                std::error_code error;
                std::filesystem::remove_all(gFuzzBundleRoot, error);
            });
        std::filesystem::create_directories(root / "Fuzz.omap/P1");
        std::filesystem::create_directories(root / "outside");
        std::ofstream(root / "Fuzz.omap/P1/p.tdb") << "P";
        std::ofstream(root / "outside/secret") << "S";
        std::filesystem::create_directory_symlink(root / "outside", root / "Fuzz.omap/Out");
        return root / "Fuzz.omap";
    }();
    return bundle;
}

void CheckFuzzedPath(const std::wstring& bundle, const std::wstring& path)
{
    if (!win::LiesInside(bundle, path))
    {
        std::fprintf(stderr, "path outside the bundle: %s\n", glo::Utf8(path).c_str());
        std::abort();
    }
}

void CheckFuzzedPath(const std::wstring& bundle, const glo::Optional_t<std::wstring>& path)
{
    if (path.IsKnown())
        CheckFuzzedPath(bundle, path.Value());
}
} // namespace

KELVANE_FUZZ_TARGET(MapProductXml, data, size)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    if (size == 0)
        return 0;
    const std::filesystem::path& folder = FuzzBundleFolder();
    std::filesystem::remove(folder / "Info_v2.xml");
    std::filesystem::remove(folder / "Info.xml");
    std::ofstream(folder / (data[0] % 2 == 0 ? "Info_v2.xml" : "Info.xml"), std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    const std::wstring bundle = glo::FromUtf8(folder.string());
    tdb::FamilyTable_t families;
    tdb::ProductTable_t products;
    try
    {
        tdb::ProductBundle_t description(bundle);
        if (description.IsMp2Bundle())
        {
            xml::OStringStream_t text;
            description.Write(text);
        }
        description.Info(families, products);
    }
    catch (const tdb::Exception_t&)
    {
    }
    catch (const xml::Exception_t&)
    {
    }
    for (const auto& [id, family] : families)
    {
        for (const auto* path :
             {&family.mMdrPath, &family.mIdxPath, &family.mTrfPath, &family.mTypPath,
              &family.mJunctionViewPath, &family.m3dMapsPath, &family.mTimeZoneMapsPath})
            CheckFuzzedPath(bundle, *path);
        for (const std::wstring& path : family.mPointAddressFiles)
            CheckFuzzedPath(bundle, path);
        if (family.mExtraFiles.IsKnown())
            for (const auto& [key, path] : family.mExtraFiles.Value())
                CheckFuzzedPath(bundle, path);
    }
    for (const auto& [id, product] : products)
    {
        for (const std::wstring& path :
             {product.mTdbPath, product.mBaseMapPath, product.mProductPath})
            CheckFuzzedPath(bundle, path);
        for (const auto* logos : {&product.mStartupLogos, &product.mAboutLogos})
            for (const std::wstring& path : *logos)
                CheckFuzzedPath(bundle, path);
        if (product.mNotice.IsKnown())
            CheckFuzzedPath(bundle, product.mNotice.Value().first);
        CheckFuzzedPath(bundle, product.mMapLogosPath);
    }
    return 0;
}
