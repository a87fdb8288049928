#pragma once
// The items of the library outline: "My Collection" (the root), a folder or a list. Each
// answers its library item id, its name and an image-name-and-progress record, and tells an
// observer before and after a displayed key changes ("imageNameAndProgress", "children"), as
// the outline's model needs to keep the view in step. Containers build their children lazily,
// one level at a time, and own them; each child knows its container and its row there. A tree
// of items is taken down without recursion, however deep it was built.
//
// Main thread only, except that building items and their images works on any one thread at a
// time (the images are the calling thread's).

#include "OFI/ofi_ItemId.h"

#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace bin
{
class istream;
class ostream;
} // namespace bin

namespace ofi
{
// The keys of the image-name-and-progress record: the image (a QImage), the name (a QString)
// and the progress (100: nothing under way).
extern const QString cImageKey;
extern const QString cNameKey;
extern const QString cProgressKey;
// The keys whose changes are announced.
extern const QString cImageNameAndProgressKey;
extern const QString cChildrenKey;

// The item's place in the library.
class OFIItemProtocol
{
public:
    virtual ~OFIItemProtocol() = default;
    virtual ItemId_t itemId() const = 0;
};

// What the kit's outline views show of an item.
class GUIItemProtocol
{
public:
    virtual ~GUIItemProtocol() = default;
    virtual QString name() const = 0;
    // The image, the name and the progress 100 under the three keys; empty when the item has
    // no image.
    virtual QVariantMap imageNameAndProgress() const = 0;
};

class OFICocoaItem;

// Told before and after a key of an item changes.
class OFIItemObserver
{
public:
    virtual ~OFIItemObserver() = default;
    virtual void itemWillChange(OFICocoaItem& item, const QString& key) = 0;
    virtual void itemDidChange(OFICocoaItem& item, const QString& key) = 0;
};

class OFICocoaItem : public OFIItemProtocol, public GUIItemProtocol
{
public:
    using Children_t = std::vector<std::unique_ptr<OFICocoaItem>>;

    OFICocoaItem() = default;
    OFICocoaItem(const OFICocoaItem&) = delete;
    OFICocoaItem& operator=(const OFICocoaItem&) = delete;
    virtual ~OFICocoaItem() = default;

    // The image shown; a null image for none.
    virtual QImage image() const = 0;
    QVariantMap imageNameAndProgress() const override;
    // The cached children, built first when there are none; null for a list.
    virtual const Children_t* children() = 0;
    // The number of children, building them first; 0 for a list.
    virtual unsigned count() = 0;
    virtual bool leaf() = 0;
    // Drops the cached children (announced as a change of "children").
    virtual void flushChildren() {}
    // The type under which items travel in drag and drop (win::PasteboardDraggingData()).
    static QString supportedDragType();
    // The item's archive: the fields its kind keeps, unkeyed, in order.
    virtual void encodeWithCoder(bin::ostream& coder) const = 0;
    // An edit of the displayed name arrives for the key "imageNameAndProgress" with a text
    // value; each kind applies its own rule, and other values of that key are ignored. Any
    // other key is refused with glo::OutOfRange_t.
    virtual void setValueForUndefinedKey(const QVariant& value, const QString& key) = 0;

    // The container of the item; null for a root item or an item made alone.
    OFICocoaItem* parentItem() const { return mParent; }
    // The item's row among its container's children; 0 without a container.
    int row() const { return mRow; }
    // Not owned; children built later take the same observer.
    void setObserver(OFIItemObserver* observer) { mObserver = observer; }
    OFIItemObserver* observer() const { return mObserver; }

protected:
    void willChangeValueForKey(const QString& key);
    void didChangeValueForKey(const QString& key);
    // Makes the items the children of this one, each in its row.
    void adoptChildren(Children_t& children);
    // The cached children, taken away; null when there are none.
    virtual std::unique_ptr<Children_t> takeChildren() { return nullptr; }
    // Destroys the children and everything cached below them, level by level.
    static void destroyChildren(std::unique_ptr<Children_t> children);
    // Refuses a key no kind takes.
    [[noreturn]] static void undefinedKey(const QString& key);

private:
    OFICocoaItem* mParent = nullptr;
    int mRow = 0;
    OFIItemObserver* mObserver = nullptr;
};
} // namespace ofi
