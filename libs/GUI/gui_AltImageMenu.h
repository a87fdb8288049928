#pragma once
// Menu items that show a second image (the image of the same name with "-alt" appended)
// while they are highlighted, and the delegate that switches the images of a menu.

#include <QAction>
#include <QIcon>
#include <QString>

#include <functional>

class QMenu;

namespace gui
{
// The image of a name; a null icon when there is none. The default reads
// <resource folder>/<name>.png.
using NamedImageSource_t = std::function<QIcon(const QString& name)>;
// Installs a source (an empty function restores the default); returns the one it replaces.
NamedImageSource_t SetNamedImageSource(NamedImageSource_t source);
QIcon imageNamed(const QString& name);

class GUIAltImageMenuItem : public QAction
{
public:
    explicit GUIAltImageMenuItem(const QString& text, QObject* parent = nullptr);

    // Shows the image of that name (none when there is no such image).
    void setImageName(const QString& name);
    // The name of the image shown; empty for none.
    const QString& imageName() const { return mImageName; }
    bool isUsingAltImage() const { return mIsUsingAltImage; }

    // When the alternate image is not on yet: remembers the current image's name, shows the
    // image of that name with "-alt" when it exists, and counts as showing the alternate
    // image either way.
    void useAltImage();
    // When the alternate image is on: shows the remembered image again.
    void useDefaultImage();

private:
    QString mImageName;
    bool mIsUsingAltImage = false;
    QString mDefaultImageName;
};

class GUIAltImageMenuDelegate
{
public:
    // The one instance, made on first use.
    static GUIAltImageMenuDelegate& sharedDelegate();
    GUIAltImageMenuDelegate(const GUIAltImageMenuDelegate&) = delete;
    GUIAltImageMenuDelegate& operator=(const GUIAltImageMenuDelegate&) = delete;

    // Makes the delegate the menu's: its hovered action calls menuWillHighlightItem and its
    // hiding menuDidClose.
    void attachTo(QMenu* menu);

    // Every alternate-image item of the menu shows its alternate image when it is the
    // highlighted item and its normal image otherwise; other items are left alone.
    void menuWillHighlightItem(QMenu* menu, QAction* item);
    // Every alternate-image item of the menu shows its normal image.
    void menuDidClose(QMenu* menu);

private:
    GUIAltImageMenuDelegate() = default;
};
} // namespace gui
