// A photo-like picture for the image benchmarks: smooth gradients with fine detail, so
// that JPEG compresses it as it would a real photo.
#pragma once

#include <QtGui/QImage>

namespace bench
{
inline QImage PhotoLikeImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, (x * 7 + y * 13) % 256);
    }
    return image;
}
} // namespace bench
