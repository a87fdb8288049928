#include "OFI/linux/ofi_CocoaItem.h"

#include "GLO/glo_Exception.h"
#include "WIN/win_Pasteboard.h"

namespace ofi
{
const QString cImageKey = QStringLiteral("ImageKey");
const QString cNameKey = QStringLiteral("NameKey");
const QString cProgressKey = QStringLiteral("ProgressKey");
const QString cImageNameAndProgressKey = QStringLiteral("imageNameAndProgress");
const QString cChildrenKey = QStringLiteral("children");

namespace
{
constexpr int gcNoProgress = 100;
} // namespace

QVariantMap OFICocoaItem::imageNameAndProgress() const
{
    // Built as a list that ends at its first missing value: without an image, nothing.
    QVariantMap record;
    const QImage shown = image();
    if (shown.isNull())
        return record;
    record.insert(cImageKey, shown);
    record.insert(cNameKey, name());
    record.insert(cProgressKey, gcNoProgress);
    return record;
}

QString OFICocoaItem::supportedDragType()
{
    return QString::fromStdWString(win::PasteboardDraggingData());
}

void OFICocoaItem::willChangeValueForKey(const QString& key)
{
    if (mObserver)
        mObserver->itemWillChange(*this, key);
}

void OFICocoaItem::didChangeValueForKey(const QString& key)
{
    if (mObserver)
        mObserver->itemDidChange(*this, key);
}

void OFICocoaItem::adoptChildren(Children_t& children)
{
    for (const auto& child : children)
    {
        child->mParent = this;
        child->mObserver = mObserver;
    }
}

void OFICocoaItem::undefinedKey(const QString& key)
{
    throw glo::OutOfRange_t(__FILE__, __LINE__, L"No value for the key " + key.toStdWString());
}
} // namespace ofi
