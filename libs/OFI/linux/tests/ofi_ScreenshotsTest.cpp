// The dialog with three rules, the other value views and the library tree, laid out on the
// offscreen platform: every text shows whole and every control lies inside its window. With
// KELVANE_SCREENSHOTS naming a folder, the pictures are written there (smart-list-dialog.png,
// smart-list-dialog-more.png, library-tree.png).
#include "OFI/linux/ofi_LibraryItemModel.h"
#include "OFI/linux/ofi_SmartListPropertiesController.h"
#include "OFI/linux/tests/ofi_StoreFixture.h"

#include "AFX/afx_TableView.h"
#include "GLO/glo_TimeSpan.h"
#include "OFI/ofi_ListCriteriaFactories.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QTreeView>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace
{
using namespace ofi;
using namespace ofi::test;

// Checks the picture on every run but writes it only when the variable names a folder, so a normal
// run leaves no files. The assertion returns from this function alone, and the calling test goes
// on.
void Save(const QPixmap& picture, const char* name)
{
    ASSERT_FALSE(picture.isNull());
    if (const char* folder = getenv("KELVANE_SCREENSHOTS"); folder && *folder)
    {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(folder) + u'/' + QLatin1String(name)));
    }
}

// Every shown label, button and popup of the window shows its text whole and lies inside
// the window.
void ExpectNothingClipped(QWidget& window)
{
    for (QWidget* child : window.findChildren<QWidget*>())
    {
        QString text;
        // The room for the text is the width inside the margins. For a popup, the part of its
        // minimum size not taken by the current text is subtracted: 120 wide with a minimum of 100
        // and a text of 70 leaves 120 - 30 = 90. As the text cancels out, a popup passes exactly
        // when it is at least its minimum width.
        int room = child->contentsRect().width();
        if (auto* label = qobject_cast<QLabel*>(child))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(child))
            text = button->text();
        else if (auto* popup = qobject_cast<QComboBox*>(child))
            room -= popup->minimumSizeHint().width() -
                    child->fontMetrics().horizontalAdvance(popup->currentText());
        else
            continue;
        // Widgets hidden within the window, such as the pages of a stack not in front, are
        // skipped, because their places need not have been laid out.
        if (!child->isVisibleTo(&window))
            continue;
        // A widget's position is relative to its parent, so nested ones are mapped to the window
        // before being compared with its rectangle.
        const QRect place(child->mapTo(&window, QPoint(0, 0)), child->size());
        EXPECT_TRUE(window.rect().contains(place)) << child->objectName().toStdString();
        if (auto* popup = qobject_cast<QComboBox*>(child))
            text = popup->currentText();
        EXPECT_GE(room, child->fontMetrics().horizontalAdvance(text))
            << child->objectName().toStdString() << " " << text.toStdString();
    }
}

// Every row of the tree shows its icon and text whole.
void ExpectNoRowClipped(QTreeView& view, const QModelIndex& parent = QModelIndex())
{
    // Goes down through all rows, expanded or not. A row under a collapsed parent has an empty
    // rectangle and fails, so the tree must be expanded before this is called.
    for (int row = 0; row < view.model()->rowCount(parent); ++row)
    {
        const QModelIndex index = view.model()->index(row, 0, parent);
        const QRect place = view.visualRect(index);
        const QString text = index.data().toString();
        EXPECT_TRUE(view.viewport()->rect().contains(place)) << text.toStdString();
        EXPECT_GE(place.width(),
                  view.iconSize().width() + view.fontMetrics().horizontalAdvance(text))
            << text.toStdString();
        ExpectNoRowClipped(view, index);
    }
}

class Screenshots : public StoreTest
{
};

TEST_F(Screenshots, TheDialogWithThreeRules)
{
    const std::int32_t id = AddList(L"Recent Waypoints", List_t::eUserSmartList);
    // One rule each for a data type, a relative date and a geocache value. The time span is given
    // in seconds: 14 days are 1209600, which is two of the weeks chosen as the unit.
    store.UpdateListCriterias(
        id,
        {CreateListCriteriaForUserDataType(eWaypointData),
         CreateListCriteriaForRelativeDate(eDateCreated, eInTheLast, store, ListCriteria_t::eWeeks,
                                           glo::TimeSpan_t(14 * 24 * 60 * 60.0)),
         CreateListCriteriaForGeocache(eGeocacheTerrain, store, eFound, eIsAtMost,
                                       odb::TypeTraditional, 2.5f, odb::SizeSmall, 1, 1)},
        glo::Optional_t<bool>(false));
    store.TransactionComplete();
    const OFISmartListPropertiesController dialog(id, nullptr);
    dialog.window()->show();
    // The pending events are handled first so that layouts are applied before anything is measured
    // or grabbed.
    QCoreApplication::processEvents();
    ExpectNothingClipped(*dialog.window());
    Save(dialog.window()->grab(), "smart-list-dialog.png");
}

TEST_F(Screenshots, TheOtherValueViews)
{
    // The list name rule below refers to Huts, so a list of that name is added to the library
    // first.
    AddList(L"Huts");
    const std::int32_t id = AddList(L"Symbols and Lists", List_t::eUserSmartList);
    const ListCriteria_t::DateType_t march{5, 3, 2013};
    // Five rules that need other value views than the three-rule dialog: a symbol, a list name, an
    // absolute date, a geocache type and the unlisted data, which has no value to enter.
    store.UpdateListCriterias(
        id,
        {CreateListCriteriaForWptSymbolsUnlistedAndListedNames(eWaypointSymbol, store, eIsNot, 48,
                                                               odb::Name_t()),
         CreateListCriteriaForWptSymbolsUnlistedAndListedNames(eListName, store, eIs, 0,
                                                               odb::Name_t(L"Huts")),
         CreateListCriteriaForAbsoluteDate(eDateModified, eAfterDate, store, march),
         CreateListCriteriaForGeocache(eGeocacheType, store, eFound, eIs, odb::TypeEarthcache, 1,
                                       odb::SizeSmall, 1, 1),
         CreateListCriteriaForWptSymbolsUnlistedAndListedNames(eUnlisted, store, eIs, 0,
                                                               odb::Name_t())},
        glo::Optional_t<bool>(true));
    store.TransactionComplete();
    const OFISmartListPropertiesController dialog(id, nullptr);
    dialog.window()->show();
    QCoreApplication::processEvents();
    ExpectNothingClipped(*dialog.window());
    Save(dialog.window()->grab(), "smart-list-dialog-more.png");
}

TEST_F(Screenshots, TheLibraryTree)
{
    const std::int32_t trip = AddFolder(L"Alps 2026", Folder_t::eTrip);
    const std::int32_t hub = AddFolder(L"Chamonix", Folder_t::eHub, trip);
    AddFolder(L"Day 1: Geneva to Chamonix", Folder_t::eTravelDay, trip);
    AddList(L"Day 2", List_t::eTripDay, hub);
    const std::int32_t folder = AddFolder(L"Hiking");
    AddList(L"Huts", List_t::ePlain, folder);
    AddList(L"Passes", List_t::eUserSmartList, folder);
    AddFolder(L"Empty Folder");
    // The list types not placed in the folders above, each added at the top level so that its icon
    // appears in the picture.
    const std::pair<List_t::ListType_t, const wchar_t*> lists[] = {
        {List_t::eImported, L"Imported Tracks"},
        {List_t::eReadFromSource, L"Recently Read from Device"},
        {List_t::eRecentPhotos, L"Recently Imported Photos"},
        {List_t::eRecentDownloads, L"Recently Downloaded"},
        {List_t::eSingleImport, L"Imports"},
        {List_t::eDeviceAdventure, L"Mont Blanc Tour"},
    };
    for (const auto& [type, name] : lists)
        AddList(name, type);
    store.CloseFolder(AddFolder(L"Closed Folder"));
    OFILibraryItemModel model(store);
    afx::AFXOutlineView view;
    view.setModel(&model);
    view.header()->hide();
    // Must come before the check, which expects a rectangle for the nested rows too.
    view.expandAll();
    // The height has to hold every row at once, as the check fails for one that is scrolled out of
    // sight. The tree has 17 rows, which leaves about 27 pixels each, so adding items here may
    // call for a taller view.
    view.resize(320, 460);
    view.show();
    QCoreApplication::processEvents();
    ExpectNoRowClipped(view);
    // With the header hidden, the root row begins at the very top of the view.
    EXPECT_EQ(view.indexAt(QPoint(5, 5)), model.index(0, 0));
    Save(view.grab(), "library-tree.png");
}
} // namespace
