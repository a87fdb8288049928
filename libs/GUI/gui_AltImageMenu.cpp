/*
 * Switches menu items between their normal image and an "-alt" one as the highlight moves. The
 * delegate listens to a menu's signals and tells each alternate-image item which image to show,
 * and the items look their icons up by name through a replaceable source. That source is one
 * function shared by the whole program.
 */
#include "GUI/gui_AltImageMenu.h"

#include "WIN/win_ResourceFolder.h"

#include <QFileInfo>
#include <QMenu>

#include <utility>

namespace gui
{
namespace
{
const QString gcAltSuffix = QStringLiteral("-alt");

QIcon ResourceImage(const QString& name)
{
    const QString path =
        QString::fromStdString((win::ResourceFolder() / (name.toStdString() + ".png")).string());
    // An empty name would look for a file called just ".png", and a slash would lead out of the
    // resource folder itself.
    if (name.isEmpty() || name.contains(u'/') || !QFileInfo(path).isFile())
        return {};
    return QIcon(path);
}

NamedImageSource_t& Source()
{
    // Starts as an empty function, which imageNamed takes as the sign to read from the resource
    // folder.
    static NamedImageSource_t theSource;
    return theSource;
}
} // namespace

NamedImageSource_t SetNamedImageSource(NamedImageSource_t source)
{
    return std::exchange(Source(), std::move(source));
}

QIcon imageNamed(const QString& name)
{
    return Source() ? Source()(name) : ResourceImage(name);
}

GUIAltImageMenuItem::GUIAltImageMenuItem(const QString& text, QObject* parent)
    : QAction(text, parent)
{
}

void GUIAltImageMenuItem::setImageName(const QString& name)
{
    mImageName = name;
    setIcon(imageNamed(name));
}

void GUIAltImageMenuItem::useAltImage()
{
    // Hovering the same item again must not run the rest: "pin-alt" would be remembered as the
    // normal name and "pin-alt-alt" looked up.
    if (mIsUsingAltImage)
        return;
    mDefaultImageName = mImageName;
    const QString altName = mImageName + gcAltSuffix;
    if (const QIcon alt = imageNamed(altName); !alt.isNull())
    {
        mImageName = altName;
        setIcon(alt);
    }
    // Set even when no alternate image was found, so that the name remembered above stays put
    // until useDefaultImage.
    mIsUsingAltImage = true;
}

void GUIAltImageMenuItem::useDefaultImage()
{
    if (!mIsUsingAltImage)
        return;
    setImageName(mDefaultImageName);
    mIsUsingAltImage = false;
}

GUIAltImageMenuDelegate& GUIAltImageMenuDelegate::sharedDelegate()
{
    static GUIAltImageMenuDelegate theDelegate;
    return theDelegate;
}

void GUIAltImageMenuDelegate::attachTo(QMenu* menu)
{
    // The menu is also the context object, so the connection ends with it and the captured pointer
    // is not used afterwards.
    QObject::connect(menu, &QMenu::hovered, menu,
                     [menu](QAction* item) { sharedDelegate().menuWillHighlightItem(menu, item); });
    QObject::connect(menu, &QMenu::aboutToHide, menu,
                     [menu] { sharedDelegate().menuDidClose(menu); });
}

void GUIAltImageMenuDelegate::menuWillHighlightItem(QMenu* menu, QAction* item)
{
    // The signal names only the newly highlighted item, so all the others are reset here,
    // including the one left behind.
    for (QAction* action : menu->actions())
        if (auto* alt = dynamic_cast<GUIAltImageMenuItem*>(action))
        {
            if (action == item)
                alt->useAltImage();
            else
                alt->useDefaultImage();
        }
}

void GUIAltImageMenuDelegate::menuDidClose(QMenu* menu)
{
    // Without this, the last highlighted item would still show its alternate image when the menu
    // opens again.
    for (QAction* action : menu->actions())
        if (auto* alt = dynamic_cast<GUIAltImageMenuItem*>(action))
            alt->useDefaultImage();
}
} // namespace gui
