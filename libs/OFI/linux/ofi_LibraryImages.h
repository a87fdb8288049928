#pragma once
// The images of the library outline: named images, looked up first among those this thread
// has named, then among the application's images (gui::imageNamed), and the folder icons
// (odb::ImageBroadcaster's folder image list, 17 icons numbered 0 to 16) as images.

#include <QImage>
#include <QString>

namespace ofi
{
// A null image when the name is unknown.
QImage ImageNamed(const QString& name);
// Later look-ups on this thread find the image under the name.
void SetImageName(const QImage& image, const QString& name);
// The calling thread's folder icon of the index. Throws gdi::InvalidImage_t when it cannot be
// loaded.
QImage FolderIcon(unsigned index);
} // namespace ofi
