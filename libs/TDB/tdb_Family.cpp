/*
 * Builds a map family from a bundle's description, from separate paths or from a card record, and
 * writes it back to such a record. Both constructors that take paths store them first and then
 * check that a search index comes with a map index. The extra-file list feeds the dedicated path
 * fields in the bundle constructor, and the point-addressing files there and after a card read.
 * WriteCardProduct and ReadCardProduct must keep the same field order, since the record carries no
 * field names.
 */
#include "TDB/tdb_Family.h"

#include "TDB/tdb_Exception.h"
#include "TDB/tdb_Strings.h"

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "WIN/win_FileOperations.h"

namespace tdb
{
const std::wstring gcTrailsKey = L"Trails";
const std::wstring gcLaneAssistKey = L"LaneAssist";
const std::wstring gcPointAddressingKey = L"SID";

namespace
{
// Keys are compared case-sensitively, so both spellings have to be looked up.
const std::wstring sc3DMapsKey = L"3DMaps";
const std::wstring sc3dMapsKey = L"3dMaps";
const std::wstring scTimeZoneMapsKey = L"TimeZoneMaps";

glo::Optional_t<std::wstring> ExistingFamilyFile(const glo::Optional_t<std::wstring>& path)
{
    return path.IsKnown() && win::FileExists(path.Value()) ? path : glo::Optional_t<std::wstring>();
}

// A family without a search index passes at once, whatever its map index. With one, the map index
// path must be known, and mustExist adds the test on disk, where the search index may be a folder
// or a file.
void CheckFamilySearchIndex(const Family_t& family, bool mustExist)
{
    if (!family.mMdrPath.IsKnown())
        return;
    if (!family.mIdxPath.IsKnown() ||
        (mustExist && !win::DirectoryExists(family.mMdrPath.Value()) &&
         !win::FileExists(family.mMdrPath.Value())))
        throw BadProductInstallation_t(__FILE__, __LINE__, family.mName, std::wstring(),
                                       std::wstring());
}

void WriteFamilyPath(bin::ostream& out, const glo::Optional_t<std::wstring>& path)
{
    // An unknown path goes out as an empty text, which ReadCardProduct in turn takes to mean that
    // no path was given.
    out << (path.IsKnown() ? path.Value() : std::wstring());
}
} // namespace

Family_t::Family_t() : mName(Strings().NoMapString()) {}

Family_t::Family_t(std::uint16_t id, const std::wstring& name, InstallType_t installType,
                   FileSystemType_t fileSystemType, const glo::Optional_t<std::wstring>& mdrPath,
                   const glo::Optional_t<std::wstring>& idxPath,
                   const glo::Optional_t<std::wstring>& trfPath,
                   const glo::Optional_t<std::wstring>& typPath,
                   const glo::Optional_t<ExtraFiles_t>& extraFiles)
    : mId(id), mName(name), mInstallType(installType), mFileSystemType(fileSystemType),
      mMdrPath(mdrPath), mIdxPath(idxPath), mTrfPath(trfPath), mTypPath(typPath),
      mExtraFiles(extraFiles)
{
    CheckFamilySearchIndex(*this, false);
    if (!mExtraFiles.IsKnown())
        return;
    // One path per key is looked up and only then tested on disk, so a missing file leaves the
    // field unknown even if the key has further paths.
    mJunctionViewPath = ExistingFamilyFile(GetFileFromMultiMap(gcLaneAssistKey));
    glo::Optional_t<std::wstring> threeD = GetFileFromMultiMap(sc3DMapsKey);
    // The second spelling is tried only when the first key is absent, not when the file listed
    // under it is missing.
    if (!threeD.IsKnown())
        threeD = GetFileFromMultiMap(sc3dMapsKey);
    m3dMapsPath = ExistingFamilyFile(threeD);
    mTimeZoneMapsPath = ExistingFamilyFile(GetFileFromMultiMap(scTimeZoneMapsKey));
    mPointAddressFiles = GetFilesFromMultiMap(gcPointAddressingKey);
}

// Only the search index and the junction view are tested on disk; the other paths are kept as
// given. The extra-file list stays unknown here, so lookups by key find nothing and the
// point-addressing files exist only in their own vector.
Family_t::Family_t(std::uint16_t id, const std::wstring& name, InstallType_t installType,
                   FileSystemType_t fileSystemType, const glo::Optional_t<std::wstring>& mdrPath,
                   const glo::Optional_t<std::wstring>& idxPath,
                   const glo::Optional_t<std::wstring>& trfPath,
                   const glo::Optional_t<std::wstring>& typPath,
                   const glo::Optional_t<std::wstring>& junctionViewPath,
                   const glo::Optional_t<std::wstring>& auxPath,
                   const glo::Optional_t<std::wstring>& threeDMapsPath,
                   const glo::Optional_t<std::wstring>& timeZoneMapsPath,
                   const std::vector<std::wstring>& pointAddressFiles)
    : mId(id), mName(name), mInstallType(installType), mFileSystemType(fileSystemType),
      mMdrPath(mdrPath), mIdxPath(idxPath), mTrfPath(trfPath), mTypPath(typPath),
      mJunctionViewPath(ExistingFamilyFile(junctionViewPath)), mAuxPath(auxPath),
      m3dMapsPath(threeDMapsPath), mTimeZoneMapsPath(timeZoneMapsPath),
      mPointAddressFiles(pointAddressFiles)
{
    CheckFamilySearchIndex(*this, true);
}

std::vector<std::wstring> Family_t::GetFilesFromMultiMap(const std::wstring& key) const
{
    std::vector<std::wstring> files;
    if (!mExtraFiles.IsKnown())
        return files;
    const auto [first, last] = mExtraFiles.Value().equal_range(key);
    for (auto entry = first; entry != last; ++entry)
        files.push_back(entry->second);
    return files;
}

glo::Optional_t<std::wstring> Family_t::GetFileFromMultiMap(const std::wstring& key) const
{
    if (!mExtraFiles.IsKnown())
        return {};
    const auto found = mExtraFiles.Value().find(key);
    return found == mExtraFiles.Value().end() ? glo::Optional_t<std::wstring>()
                                              : glo::Optional_t<std::wstring>(found->second);
}

glo::Optional_t<std::wstring> Family_t::NamedTrailsFile() const
{
    return GetFileFromMultiMap(gcTrailsKey);
}

void Family_t::WriteCardProduct(bin::ostream& out) const
{
    out.encodingp(win::Utf8Encoding());
    out << mId << mName << std::int32_t(mInstallType) << mFileSystemType;
    // ReadCardProduct picks these paths by position, so a new or moved entry has to change there
    // too.
    for (const auto* path : {&mMdrPath, &mIdxPath, &mTrfPath, &mTypPath, &mJunctionViewPath,
                             &mAuxPath, &m3dMapsPath, &mTimeZoneMapsPath})
        WriteFamilyPath(out, *path);
    const std::uint32_t count =
        mExtraFiles.IsKnown() ? static_cast<std::uint32_t>(mExtraFiles.Value().size()) : 0;
    // Counts key and path pairs, not distinct keys: two "SID" files and one "Trails" file give 3.
    out << count;
    if (mExtraFiles.IsKnown())
        for (const auto& [key, path] : mExtraFiles.Value())
            out << key << path;
}

void Family_t::ReadCardProduct(bin::istream& in)
{
    in.encodingg(win::Utf8Encoding());
    // These values wait in locals until the whole record has been read, so a short record leaves
    // the matching members untouched. The id and name are read straight into the object and may
    // already have changed by then.
    std::int32_t installType = 0;
    FileSystemType_t fileSystemType = 0;
    std::wstring paths[8];
    std::uint32_t count = 0;
    in >> mId >> mName >> installType >> fileSystemType;
    for (std::wstring& path : paths)
        in >> path;
    in >> count;
    ExtraFiles_t extraFiles;
    // The count comes from the card: a key and a path take at least two bytes, so a count
    // beyond the bytes ends at the first failed read.
    for (std::uint32_t i = 0; i < count && !in.fail(); ++i)
    {
        std::wstring key;
        std::wstring path;
        if (!(in >> key >> path).fail())
            extraFiles.emplace(key, path);
    }
    if (in.fail())
        return;

    mInstallType = static_cast<InstallType_t>(installType);
    mFileSystemType = fileSystemType;
    // An empty text leaves its member as it was. Index 3, the draw types, is absent because that
    // path is taken only if the file exists.
    for (auto [target, text] :
         {std::pair{&mMdrPath, &paths[0]}, std::pair{&mIdxPath, &paths[1]},
          std::pair{&mTrfPath, &paths[2]}, std::pair{&mJunctionViewPath, &paths[4]},
          std::pair{&mAuxPath, &paths[5]}, std::pair{&m3dMapsPath, &paths[6]},
          std::pair{&mTimeZoneMapsPath, &paths[7]}})
        if (!text->empty())
            *target = *text;
    if (!paths[3].empty() && win::FileExists(paths[3]))
        mTypPath = paths[3];
    if (count != 0)
        mExtraFiles = extraFiles;
    // The record has no separate field for these files, so they are gathered again, after the
    // extra-file list has been set.
    mPointAddressFiles = GetFilesFromMultiMap(gcPointAddressingKey);
}
} // namespace tdb
