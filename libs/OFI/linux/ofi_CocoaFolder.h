#pragma once
// The outline item of a folder of the application data store's library (ofi::AppDatabase()):
// its id, displayed name and folder type, its open flag, the five folder images and the
// current one, and its children built from the store's ordered children on first need.
//
// Images: each is first looked up by name ("OFI_FolderListOpen", "OFI_FolderListClosed",
// "OFI_TripFolder", "OFI_HubFolder", "OFI_TravelDayFolderImage"), else made from the folder
// icon 9, 8, 13, 15 or 16 and named so; an icon that cannot be loaded leaves the image empty
// and writes a line to the debug log. The current image follows the folder type: a plain
// folder shows the open image when it is open and the store's folder has children, else the
// closed image; a trip, hub or travel-day folder its own image; another type keeps the image
// it had. Deciding the image builds no children, so an open folder below open folders costs
// nothing until it is shown.

#include "OFI/linux/ofi_CocoaItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace ofi
{
class OFICocoaFolder : public OFICocoaItem
{
public:
    // Reads the folder's type and open flag from the store. Throws
    // ofi::KeyDoesNotExistError_t for a folder the store does not hold.
    OFICocoaFolder(std::int32_t folderId, const std::wstring& name);
    ~OFICocoaFolder() override;
    // The archived id, name and type; no images, closed, no children. Null when the archive
    // is cut short.
    static std::unique_ptr<OFICocoaFolder> initWithCoder(bin::istream& coder);

    ItemId_t itemId() const override { return ItemId_t::Folder(mFolderId); }
    QString name() const override { return mFolderName; }
    QImage image() const override { return mCurrentFolderImage; }
    // Built from the store's ordered children; throws ofi::KeyDoesNotExistError_t when the
    // store no longer holds the folder.
    const Children_t* children() override;
    unsigned count() override;
    // The built children's count, or before they are built the store's.
    bool leaf() override;
    void flushChildren() override;
    std::unique_ptr<Children_t> takeChildren() override { return std::move(mChildren); }
    // Id, name, type.
    void encodeWithCoder(bin::ostream& coder) const override;
    // A text that is not blank after trimming becomes the name as it was given.
    void setValueForUndefinedKey(const QVariant& value, const QString& key) override;

    std::int32_t folderId() const { return mFolderId; }
    std::int32_t folderType() const { return mFolderType; }
    bool isOpen() const { return mIsOpen; }
    // Opens or closes the folder in the store, then refreshes the image.
    void setIsOpen(bool open);
    void setName(const QString& name);
    void refreshImage();

private:
    OFICocoaFolder(std::int32_t folderId, const QString& name, std::int32_t folderType);
    void initImages();

    std::int32_t mFolderId;
    QString mFolderName;
    std::int32_t mFolderType = 0;
    QImage mCurrentFolderImage;
    QImage mOpenFolderImage;
    QImage mClosedFolderImage;
    QImage mTripFolderImage;
    QImage mHubFolderImage;
    QImage mTravelDayFolderImage;
    std::unique_ptr<Children_t> mChildren;
    bool mIsOpen = false;
};
} // namespace ofi
