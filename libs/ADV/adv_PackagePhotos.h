#pragma once
// The photo files of an adventure package. A package's photos are read, decoded, published
// and geotagged only from its own photos folder ("Photos/"), or, for an adventure made from an
// id, from the shared photo cache (Adventure_t::SetPhotosPathForBulkImport), and its videos'
// thumbnails only from "VideoThumbnails/", each reached from that folder's parent one name at
// a time without following a link (win_PackageFolder.h). A record may name any path (a
// database file or a GPX file from outside hands, a photo that could not be copied in), and a
// link may stand in the place of a folder: such a photo is skipped with one log line naming
// it, and nothing outside is read or written.

#include <string>
#include <vector>

namespace adv
{
class PackagePhotos_t
{
public:
    // The photos of the package: its root folder and its photos folder, as Adventure_t keeps
    // them.
    PackagePhotos_t(const std::wstring& rootFolder, const std::wstring& photosFolder);
    // The pictures of the one folder (its path ends in "/" or not).
    explicit PackagePhotos_t(const std::wstring& folder);

    // The bytes of the photo at the path, a regular file of at most odb::gcMaxImageFileBytes,
    // read from the descriptor the walk opened. False when it cannot be read, with one log
    // line naming it unless it is not there.
    bool Read(const std::wstring& photoPath, std::vector<unsigned char>& bytes) const;
    // Replaces the photo at the path whole with the bytes (win::ReplacePackageFile). Throws
    // win::LinkRefused_t for a link on the way, win::FileError_t for a path outside the photo
    // folders and for a failed write.
    void Replace(const std::wstring& photoPath, const std::vector<unsigned char>& bytes) const;

private:
    // The folder walked from (its last name walked too) and the path below it.
    struct Place_t
    {
        std::wstring mFolder;
        std::wstring mPath;
    };
    bool Find(const std::wstring& photoPath, Place_t& place) const;

    // Resolved without regard to links ("." and ".." taken out), each ending in "/".
    std::vector<std::wstring> mFolders;
};
} // namespace adv
