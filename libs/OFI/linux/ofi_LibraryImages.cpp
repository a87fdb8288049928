/*
 * Finds outline images by name or by folder icon index. A per-thread map is searched before the
 * application's icons, so a name set here hides an application image of the same name.
 */
#include "OFI/linux/ofi_LibraryImages.h"

#include "GDI/gdi_CoreGraphicsImage.h"
#include "GUI/gui_AltImageMenu.h"
#include "ODB/symbols/odb_ImageBroadcaster.h"

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>

#include <map>

namespace ofi
{
namespace
{
// Named images belong to the thread that named them, as the folder icons do.
std::map<QString, QImage>& NamedImages()
{
    thread_local std::map<QString, QImage> images;
    return images;
}
} // namespace

QImage ImageNamed(const QString& name)
{
    const auto found = NamedImages().find(name);
    if (found != NamedImages().end())
        return found->second;
    const QIcon icon = gui::imageNamed(name);
    if (icon.isNull())
        return QImage();
    // The first listed size is taken, whatever the others are; an icon that lists none is asked
    // for 16 by 16.
    const QList<QSize> sizes = icon.availableSizes();
    return icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.first()).toImage();
}

void SetImageName(const QImage& image, const QString& name)
{
    NamedImages()[name] = image;
}

QImage FolderIcon(unsigned index)
{
    return odb::ImageBroadcaster().GetFolderImageList().GetImage(index).Image();
}
} // namespace ofi
