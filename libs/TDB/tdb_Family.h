#pragma once
// A family of map products: the products sharing one 16-bit family id, with the family-wide
// files beside their tiles (search index, map index, traffic table, draw types, junction
// views, 3D maps, time-zone maps, named trails, point addressing).

#include "TDB/tdb_ProductTypes.h"

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bin
{
class istream;
class ostream;
} // namespace bin

namespace tdb
{
// Keys of a family's extra-file list.
extern const std::wstring gcTrailsKey;
extern const std::wstring gcLaneAssistKey;
extern const std::wstring gcPointAddressingKey;

class Family_t
{
public:
    // Keys in order; the paths of one key in the order they were added.
    using ExtraFiles_t = std::multimap<std::wstring, std::wstring>;

    // Family 0, named "No Map", with no files.
    Family_t();
    // From a bundle's description. The junction-view, 3D-maps and time-zone paths are the
    // first files of their keys that exist; the point-addressing files are every "SID"
    // file. Throws BadProductInstallation_t (family name, empty text) for a search index
    // without a map index.
    Family_t(std::uint16_t id, const std::wstring& name, InstallType_t installType,
             FileSystemType_t fileSystemType, const glo::Optional_t<std::wstring>& mdrPath,
             const glo::Optional_t<std::wstring>& idxPath,
             const glo::Optional_t<std::wstring>& trfPath,
             const glo::Optional_t<std::wstring>& typPath,
             const glo::Optional_t<ExtraFiles_t>& extraFiles);
    // From eight paths; a junction-view file that does not exist is dropped. Throws
    // BadProductInstallation_t for a search index without a map index or that is neither a
    // folder nor a file.
    Family_t(std::uint16_t id, const std::wstring& name, InstallType_t installType,
             FileSystemType_t fileSystemType, const glo::Optional_t<std::wstring>& mdrPath,
             const glo::Optional_t<std::wstring>& idxPath,
             const glo::Optional_t<std::wstring>& trfPath,
             const glo::Optional_t<std::wstring>& typPath,
             const glo::Optional_t<std::wstring>& junctionViewPath,
             const glo::Optional_t<std::wstring>& auxPath,
             const glo::Optional_t<std::wstring>& threeDMapsPath,
             const glo::Optional_t<std::wstring>& timeZoneMapsPath,
             const std::vector<std::wstring>& pointAddressFiles);

    // Every path under the key; none without an extra-file list.
    std::vector<std::wstring> GetFilesFromMultiMap(const std::wstring& key) const;
    glo::Optional_t<std::wstring> GetFileFromMultiMap(const std::wstring& key) const;
    glo::Optional_t<std::wstring> NamedTrailsFile() const;

    // The family half of a card product record, texts in UTF-8 (docs/tdb.md). Reading stops
    // at the first field that fails and leaves the stream failed. Paths are stored as the
    // card gives them: whoever opens files under them confines them to the card.
    void WriteCardProduct(bin::ostream& out) const;
    void ReadCardProduct(bin::istream& in);

    std::uint16_t mId = 0;
    std::wstring mName;
    InstallType_t mInstallType = eLegacy;
    FileSystemType_t mFileSystemType = 0;
    glo::Optional_t<std::wstring> mMdrPath;
    glo::Optional_t<std::wstring> mIdxPath;
    glo::Optional_t<std::wstring> mTrfPath;
    glo::Optional_t<std::wstring> mTypPath;
    glo::Optional_t<std::wstring> mJunctionViewPath;
    glo::Optional_t<std::wstring> mAuxPath;
    glo::Optional_t<std::wstring> m3dMapsPath;
    glo::Optional_t<std::wstring> mTimeZoneMapsPath;
    std::vector<std::wstring> mPointAddressFiles;
    glo::Optional_t<ExtraFiles_t> mExtraFiles;
};
} // namespace tdb
