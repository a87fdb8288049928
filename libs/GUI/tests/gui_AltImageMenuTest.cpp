// Alternate images on highlighted menu items.

#include "GUI/gui_AltImageMenu.h"

#include <QMenu>
#include <QPixmap>
#include <QSet>

#include <gtest/gtest.h>

namespace
{
using namespace gui;

// Images named "a", "a-alt", "b", "b-alt" and "c" (no "c-alt").
class AltImageMenu : public ::testing::Test
{
protected:
    AltImageMenu()
    {
        mPrevious = SetNamedImageSource(
            [](const QString& name)
            {
                // Built once and shared by all lookups. A name outside the set yields a null icon,
                // which is how "c" comes to have no alternate.
                static const QSet<QString> names{"a", "a-alt", "b", "b-alt", "c"};
                if (!names.contains(name))
                    return QIcon();
                QPixmap image(4, 4);
                image.fill(Qt::red);
                return QIcon(image);
            });
        for (auto [item, name] : {std::pair(&a, "a"), std::pair(&b, "b"), std::pair(&c, "c")})
        {
            item->setImageName(QString::fromLatin1(name));
            menu.addAction(item);
        }
        // An ordinary action, added last so that menu.actions().last() finds it. Hovering it must
        // restore the item highlighted before.
        menu.addAction(QStringLiteral("plain"));
        GUIAltImageMenuDelegate::sharedDelegate().attachTo(&menu);
    }
    ~AltImageMenu() override { SetNamedImageSource(mPrevious); }

    QStringList Names() const { return {a.imageName(), b.imageName(), c.imageName()}; }

    QMenu menu;
    GUIAltImageMenuItem a{QStringLiteral("A")};
    GUIAltImageMenuItem b{QStringLiteral("B")};
    GUIAltImageMenuItem c{QStringLiteral("C")};

private:
    NamedImageSource_t mPrevious;
};

TEST_F(AltImageMenu, HighlightSwapsImagesAndClosingRestoresThem)
{
    // Emitting the signal directly exercises the delegate without showing a menu.
    emit menu.hovered(&a);
    EXPECT_EQ(QStringList({"a-alt", "b", "c"}), Names());
    emit menu.hovered(&b);
    EXPECT_EQ(QStringList({"a", "b-alt", "c"}), Names());
    emit menu.hovered(menu.actions().last());
    EXPECT_EQ(QStringList({"a", "b", "c"}), Names());
    emit menu.hovered(&b);
    emit menu.aboutToHide();
    EXPECT_EQ(QStringList({"a", "b", "c"}), Names());
    EXPECT_FALSE(b.isUsingAltImage());
}

TEST_F(AltImageMenu, AnItemWithoutAlternateKeepsItsImage)
{
    emit menu.hovered(&c);
    EXPECT_EQ(QStringLiteral("c"), c.imageName());
    // The item counts as highlighted although no "c-alt" exists: the flag changes, while name and
    // icon stay.
    EXPECT_TRUE(c.isUsingAltImage());
    EXPECT_FALSE(c.icon().isNull());
    emit menu.aboutToHide();
    EXPECT_EQ(QStringLiteral("c"), c.imageName());
    EXPECT_FALSE(c.isUsingAltImage());
}

TEST_F(AltImageMenu, HoveringAShownMenuHighlights)
{
    menu.popup(QPoint(10, 10));
    // On a shown menu this makes QMenu emit hovered itself, so the real signal path is covered.
    menu.setActiveAction(&a);
    EXPECT_EQ(QStringLiteral("a-alt"), a.imageName());
    menu.hide();
    EXPECT_EQ(QStringLiteral("a"), a.imageName());
}
} // namespace
