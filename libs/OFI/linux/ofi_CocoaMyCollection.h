#pragma once
// The outline item of the root, "My Collection", of a library: its displayed name, the icon 4,
// and its children built from the library's ordered root children on first need.

#include "OFI/linux/ofi_CocoaItem.h"

#include <memory>
#include <utility>

namespace ofi
{
class Database_t;

class OFICocoaMyCollection : public OFICocoaItem
{
public:
    // The library is borrowed and must outlive the item.
    OFICocoaMyCollection(const QString& name, Database_t* folderDb);
    ~OFICocoaMyCollection() override;
    // The archived name and the icon; without a library, so it has no children. Null when the
    // archive is cut short.
    static std::unique_ptr<OFICocoaMyCollection> initWithCoder(bin::istream& coder);

    ItemId_t itemId() const override { return ItemId_t::Folder(gcAllData); }
    QString name() const override { return mName; }
    QImage image() const override { return mImage; }
    const Children_t* children() override;
    unsigned count() override;
    bool leaf() override { return false; }
    void flushChildren() override;
    std::unique_ptr<Children_t> takeChildren() override { return std::move(mChildren); }
    // The name alone.
    void encodeWithCoder(bin::ostream& coder) const override;
    // Any text becomes the name as it is, unannounced.
    void setValueForUndefinedKey(const QVariant& value, const QString& key) override;

private:
    // The icon of the index becomes the image; an icon that cannot be loaded leaves the
    // image as it was.
    void initImage(unsigned index);

    QString mName;
    QImage mImage;
    std::unique_ptr<Children_t> mChildren;
    Database_t* mFolderDb;
};
} // namespace ofi
