#include "OFI/linux/ofi_CocoaFolder.h"

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "GDI/gdi_Exception.h"
#include "OFI/linux/ofi_CocoaUtils.h"
#include "OFI/linux/ofi_LibraryImages.h"
#include "OFI/ofi_AppDatabase.h"
#include "OFI/ofi_Folder.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"

#include <utility>

namespace ofi
{
namespace
{
// One of the five images: its name, the icon in its place and the log line of a failure.
struct ImageSource_t
{
    const char* name;
    unsigned icon;
    const wchar_t* missing;
};

constexpr ImageSource_t gcOpen{"OFI_FolderListOpen", 9,
                               L"OFI_CocoaFolder initImages: Open Folder Image not found"};
constexpr ImageSource_t gcClosed{"OFI_FolderListClosed", 8,
                                 L"OFI_CocoaFolder initImages: Closed Folder Image not found"};
constexpr ImageSource_t gcTrip{"OFI_TripFolder", 13,
                               L"OFI_CocoaFolder initImages: Trip Folder Image not found"};
constexpr ImageSource_t gcHub{"OFI_HubFolder", 15,
                              L"OFI_CocoaFolder initImages: Hub Folder Image not found"};
constexpr ImageSource_t gcTravelDay{
    "OFI_TravelDayFolderImage", 16,
    L"OFI_CocoaFolder initImages: Travel Day Folder Image not found"};

QImage LoadImage(const ImageSource_t& source)
{
    const QString name = QString::fromLatin1(source.name);
    QImage image = ImageNamed(name);
    if (!image.isNull())
        return image;
    try
    {
        image = FolderIcon(source.icon);
        SetImageName(image, name);
    }
    catch (const gdi::InvalidImage_t&)
    {
        win::Log(source.missing);
    }
    return image;
}
} // namespace

OFICocoaFolder::OFICocoaFolder(std::int32_t folderId, const std::wstring& name)
    : mFolderId(folderId), mFolderName(QString::fromStdWString(name))
{
    const Folder_t& folder = AppDatabase().GetFolder(folderId);
    mFolderType = folder.FolderType();
    mIsOpen = folder.IsOpen();
    initImages();
    refreshImage();
}

OFICocoaFolder::OFICocoaFolder(std::int32_t folderId, const QString& name, std::int32_t folderType)
    : mFolderId(folderId), mFolderName(name), mFolderType(folderType)
{
    refreshImage();
}

OFICocoaFolder::~OFICocoaFolder()
{
    destroyChildren(std::move(mChildren));
}

std::unique_ptr<OFICocoaFolder> OFICocoaFolder::initWithCoder(bin::istream& coder)
{
    std::int32_t id = 0;
    std::wstring name;
    std::int32_t type = 0;
    coder.encodingg(win::gcEncodingUtf8);
    coder >> id >> name >> type;
    if (coder.fail())
        return nullptr;
    return std::unique_ptr<OFICocoaFolder>(
        new OFICocoaFolder(id, QString::fromStdWString(name), type));
}

void OFICocoaFolder::initImages()
{
    mOpenFolderImage = LoadImage(gcOpen);
    mClosedFolderImage = LoadImage(gcClosed);
    mTripFolderImage = LoadImage(gcTrip);
    mHubFolderImage = LoadImage(gcHub);
    mTravelDayFolderImage = LoadImage(gcTravelDay);
}

void OFICocoaFolder::refreshImage()
{
    willChangeValueForKey(cImageNameAndProgressKey);
    switch (mFolderType)
    {
    case Folder_t::eFolder:
        mCurrentFolderImage = mIsOpen && AppDatabase().FolderHasChildren(mFolderId)
                                  ? mOpenFolderImage
                                  : mClosedFolderImage;
        break;
    case Folder_t::eTrip:
        mCurrentFolderImage = mTripFolderImage;
        break;
    case Folder_t::eHub:
        mCurrentFolderImage = mHubFolderImage;
        break;
    case Folder_t::eTravelDay:
        mCurrentFolderImage = mTravelDayFolderImage;
        break;
    default:
        break;
    }
    didChangeValueForKey(cImageNameAndProgressKey);
}

void OFICocoaFolder::setIsOpen(bool open)
{
    mIsOpen = open;
    if (open)
        AppDatabase().OpenFolder(mFolderId);
    else
        AppDatabase().CloseFolder(mFolderId);
    refreshImage();
}

const OFICocoaItem::Children_t* OFICocoaFolder::children()
{
    if (!mChildren)
    {
        Database_t& store = AppDatabase();
        auto built = std::make_unique<Children_t>(
            cocoaObjectsWithOrderedItems(store.OrderedChildren(mFolderId), store));
        adoptChildren(*built);
        mChildren = std::move(built);
    }
    return mChildren.get();
}

unsigned OFICocoaFolder::count()
{
    return static_cast<unsigned>(children()->size());
}

bool OFICocoaFolder::leaf()
{
    return mChildren ? mChildren->empty() : !AppDatabase().FolderHasChildren(mFolderId);
}

void OFICocoaFolder::flushChildren()
{
    willChangeValueForKey(cChildrenKey);
    destroyChildren(std::move(mChildren));
    didChangeValueForKey(cChildrenKey);
}

void OFICocoaFolder::encodeWithCoder(bin::ostream& coder) const
{
    coder.encodingp(win::gcEncodingUtf8);
    coder << mFolderId << mFolderName.toStdWString() << mFolderType;
}

void OFICocoaFolder::setValueForUndefinedKey(const QVariant& value, const QString& key)
{
    if (key != cImageNameAndProgressKey)
        undefinedKey(key);
    if (value.typeId() != QMetaType::QString)
        return;
    const QString text = value.toString();
    if (!text.trimmed().isEmpty())
        setName(text);
}

void OFICocoaFolder::setName(const QString& name)
{
    willChangeValueForKey(cImageNameAndProgressKey);
    mFolderName = name;
    didChangeValueForKey(cImageNameAndProgressKey);
}
} // namespace ofi
