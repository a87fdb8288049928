#pragma once
// Our own storage of map products: a map bundle held in a folder (file-system type 1), whose
// map images are folders of subfiles or IMG disk images (docs/map-databases.md).

#include "MPL/databases/mpl_MapsDataStrategy.h"

namespace mpl
{
// The maps databases of a bundle: a product's image inside its folder, its base map inside
// its base-map folder, a family's map directory, a bundle folder given by path.
class BundleMapsDbStrategy_t : public OpenMapsDbStrategyIntf_t
{
public:
    MapsDatabase_t OpenMapsDatabase(const tdb::Product_t& product, const std::wstring& image,
                                    const std::wstring& name) const override;
    MapsDatabase_t OpenMapsDatabase(const tdb::Product_t& product, const std::wstring& image,
                                    const std::wstring& name,
                                    glo::AutoPtr<dsk::MediaPrompterIntf_t>& prompter,
                                    const thr::CancelRequested_t& cancel) const override;
    MapsDatabase_t OpenMapsDatabase(const std::wstring& path) const override;
    MapsDatabase_t OpenMdrDatabase(const tdb::Family_t& family,
                                   const thr::CancelRequested_t& cancel) const override;
    MapsDatabase_t OpenBaseMapDatabase(const tdb::Product_t& product,
                                       const std::wstring& name) const override;
    bool Accepts(tdb::FileSystemType_t type) const override { return type == gcBundleFileSystem; }
};

// Side files of a bundle product as plain files; only a regular file inside an installed
// product's folder or base-map folder, or inside the folder of one of a family's files, is
// opened (fil::FileNotFound_t otherwise).
class BundleProductFileStrategy_t : public OpenProductFileStrategyIntf_t
{
public:
    glo::SmartPtr_t<fil::FileIntf_t> OpenProductFile(const std::wstring& path) const override;
    bool Accepts(tdb::FileSystemType_t type) const override { return type == gcBundleFileSystem; }
};

// The database of an image inside a folder: the folder "image" when there is one, else the
// IMG file "image" or "image.img"; an empty image is the folder itself. fil::FileNotFound_t
// when there is none or the image name is not one plain component.
MapsDatabase_t OpenImageInFolder(const std::wstring& folder, const std::wstring& image);

// Registers the strategies above, the coverage strategy (mpl_CoverageStrategy.h) and the
// time-zone map strategy (mpl_TimeZoneMapStrategy.h) with the factories; later calls do
// nothing. Called once at start-up, before any thread opens maps.
void RegisterStandardStrategies();
} // namespace mpl
