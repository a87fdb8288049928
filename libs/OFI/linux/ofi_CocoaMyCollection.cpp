#include "OFI/linux/ofi_CocoaMyCollection.h"

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "GDI/gdi_Exception.h"
#include "OFI/linux/ofi_CocoaUtils.h"
#include "OFI/linux/ofi_LibraryImages.h"
#include "OFI/ofi_Database.h"
#include "WIN/win_Encoding.h"

#include <string>
#include <utility>

namespace ofi
{
namespace
{
constexpr unsigned gcMyCollectionIcon = 4;
} // namespace

OFICocoaMyCollection::OFICocoaMyCollection(const QString& name, Database_t* folderDb)
    : mName(name), mFolderDb(folderDb)
{
    initImage(gcMyCollectionIcon);
}

OFICocoaMyCollection::~OFICocoaMyCollection()
{
    destroyChildren(std::move(mChildren));
}

std::unique_ptr<OFICocoaMyCollection> OFICocoaMyCollection::initWithCoder(bin::istream& coder)
{
    std::wstring name;
    coder.encodingg(win::gcEncodingUtf8);
    coder >> name;
    if (coder.fail())
        return nullptr;
    return std::make_unique<OFICocoaMyCollection>(QString::fromStdWString(name), nullptr);
}

void OFICocoaMyCollection::initImage(unsigned index)
{
    willChangeValueForKey(cImageNameAndProgressKey);
    try
    {
        mImage = FolderIcon(index);
    }
    catch (const gdi::InvalidImage_t&)
    {
    }
    didChangeValueForKey(cImageNameAndProgressKey);
}

const OFICocoaItem::Children_t* OFICocoaMyCollection::children()
{
    if (!mChildren)
    {
        // An item read from an archive has no library: it shows no children rather than
        // reading through a null library.
        auto built = std::make_unique<Children_t>();
        if (mFolderDb)
            *built =
                cocoaObjectsWithOrderedItems(mFolderDb->OrderedChildren(gcAllData), *mFolderDb);
        adoptChildren(*built);
        mChildren = std::move(built);
    }
    return mChildren.get();
}

unsigned OFICocoaMyCollection::count()
{
    return static_cast<unsigned>(children()->size());
}

void OFICocoaMyCollection::flushChildren()
{
    willChangeValueForKey(cChildrenKey);
    destroyChildren(std::move(mChildren));
    didChangeValueForKey(cChildrenKey);
}

void OFICocoaMyCollection::encodeWithCoder(bin::ostream& coder) const
{
    coder.encodingp(win::gcEncodingUtf8);
    coder << mName.toStdWString();
}

void OFICocoaMyCollection::setValueForUndefinedKey(const QVariant& value, const QString& key)
{
    if (key != cImageNameAndProgressKey)
        undefinedKey(key);
    if (value.typeId() == QMetaType::QString)
        mName = value.toString();
}
} // namespace ofi
