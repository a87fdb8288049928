#include "OFI/linux/ofi_CocoaItem.h"

#include "GLO/glo_Exception.h"
#include "WIN/win_Pasteboard.h"

#include <utility>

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
    int row = 0;
    for (const auto& child : children)
    {
        child->mParent = this;
        child->mRow = row++;
        child->mObserver = mObserver;
    }
}

void OFICocoaItem::destroyChildren(std::unique_ptr<Children_t> children)
{
    std::vector<std::unique_ptr<Children_t>> pending;
    pending.push_back(std::move(children));
    while (!pending.empty())
    {
        const std::unique_ptr<Children_t> level = std::move(pending.back());
        pending.pop_back();
        if (!level)
            continue;
        // Each child's children first leave it, so that destroying it destroys no more.
        for (const auto& child : *level)
            pending.push_back(child->takeChildren());
    }
}

void OFICocoaItem::undefinedKey(const QString& key)
{
    throw glo::OutOfRange_t(__FILE__, __LINE__, L"No value for the key " + key.toStdWString());
}
} // namespace ofi
