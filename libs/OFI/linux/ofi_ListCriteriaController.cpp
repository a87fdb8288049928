/*
 * Runs one row of the criteria dialog, turning a stored criterion into control settings and the
 * settings back into a criterion. The first call of view() builds the widgets, fills the popups
 * and lets the matching initAs method load mCriteria. After that the controls hold the state:
 * criteriaType() reads the kind popup, updateFilterBox() shows the page for that kind, and
 * listCriteria() makes a criterion from what is selected. Popup items carry enum values or ids as
 * tags. Refilling a popup loses its selection, so tags are selected after filling, and the kind
 * before the comparison.
 */
#include "OFI/linux/ofi_ListCriteriaController.h"

#include "AFX/afx_MacUtils.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_DynamicImageList.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/core/odb_Name.h"
#include "ODB/geocaches/odb_GeocacheNames.h"
#include "ODB/symbols/odb_ImageBroadcaster.h"
#include "OFI/linux/ofi_ScreenText.h"
#include "OFI/linux/ofi_SmartListPropertiesController.h"
#include "OFI/ofi_AppDatabase.h"
#include "OFI/ofi_ListCriteriaFactories.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListDateCriteria.h"
#include "OFI/ofi_ListGeoCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "OFI/ofi_ListUnreadCriteria.h"
#include "OFI/ofi_Types.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <QSizePolicy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ofi
{
namespace
{
// The kinds the kind popup offers, in its order; "List Name" (6) comes and goes at index 3.
const std::pair<ListCriteriaType_t, const wchar_t*> gcKinds[] = {
    {eUserDataType, L"Data Type"},
    {eDateCreated, L"Date Created"},
    {eDateModified, L"Date Modified"},
    {eWaypointSymbol, L"Waypoint Symbol"},
    {eGeocacheSize, L"Geocache Size"},
    {eGeocacheTerrain, L"Geocache Terrain"},
    {eGeocacheDifficulty, L"Geocache Difficulty"},
    {eGeocacheAwesomeness, L"Geocache Awesomeness"},
    {eGeocacheStatus, L"Geocache Status"},
    {eGeocacheType, L"Geocache Type"},
};
// Inserting at 3 puts "List Name" after "Date Modified" (index 2) and before "Waypoint Symbol".
// The index serves insertion alone; the item is later found by its tag.
constexpr int gcListNameIndex = 3;

// The numeric order of these kinds matters as well as their place in the popup. setDateTypeView
// sorts them by range: below eOnDate a span, from eOnDate to eAfterDate a picked day, from eToday
// to eThisYear no further input.
const std::pair<ListDateCriteriaType_t, const wchar_t*> gcDateKinds[] = {
    {eInTheLast, L"is in the last"}, {eOnDate, L"is on"},
    {eBeforeDate, L"is before"},     {eAfterDate, L"is after"},
    {eToday, L"is today"},           {eYesterday, L"is yesterday"},
    {eThisWeek, L"is this week"},    {eThisMonth, L"is this month"},
    {eThisYear, L"is this year"},
};

// A unit's tag is also its index into gcDaysPerUnit, so a new unit needs an entry at the same
// position there.
const std::pair<ListCriteria_t::DateUnitsType_t, const wchar_t*> gcUnits[] = {
    {ListCriteria_t::eDays, L"days"},
    {ListCriteria_t::eWeeks, L"weeks"},
    {ListCriteria_t::eMonths, L"months"},
    {ListCriteria_t::eYears, L"years"},
};
// Days per unit: days, weeks, months, years.
constexpr std::int32_t gcDaysPerUnit[] = {1, 7, 31, 365};
// Kept as a double because spans get long: 36500 years of 365 days in seconds would not fit a
// 32-bit integer.
constexpr double gcSecondsPerDay = glo::TimeSpan_t::mcHoursPerDay *
                                   glo::TimeSpan_t::mcMinutesPerHour *
                                   glo::TimeSpan_t::mcSecondsPerMinute;

// The relative count's field takes what the days of a century of years give.
constexpr int gcMaxRelativeCount = 36500;

// The popup's items are the titles and tags given, as AFXMacUtils orders them by tag.
void FillSortedByTag(QComboBox* popup, const std::vector<std::pair<int, QString>>& items)
{
    // The actions serve only to pass titles and tags through the sorting. Being declared first,
    // owner is destroyed after the menu and takes the actions with it.
    QObject owner;
    QList<QAction*> actions;
    for (const auto& [tag, title] : items)
    {
        auto* action = new QAction(title, &owner);
        action->setData(tag);
        actions.push_back(action);
    }
    const std::unique_ptr<QMenu> menu = afx::AFXMacUtils::tagSortedMenuWithItems(actions);
    // Clearing drops the selection, and the first item added becomes the current one. Callers that
    // want another must select it after the fill.
    popup->clear();
    for (const QAction* action : menu->actions())
        popup->addItem(action->text(), action->data());
}

template <class Key>
std::vector<std::pair<int, QString>> Items(const std::map<Key, std::wstring>& table)
{
    // The key becomes the tag, which listCriteria casts back to the enum.
    std::vector<std::pair<int, QString>> items;
    for (const auto& [key, name] : table)
        items.emplace_back(static_cast<int>(key), QString::fromStdWString(name));
    return items;
}

int Tag(const QComboBox* popup)
{
    // An empty popup has no current data, and its tag then reads as 0.
    return popup->currentData().toInt();
}

// Selects the item of the tag; false when there is none.
bool SelectTag(QComboBox* popup, int tag)
{
    // A tag that is not in the popup leaves the present selection alone.
    const int index = popup->findData(tag);
    if (index < 0)
        return false;
    popup->setCurrentIndex(index);
    return true;
}

QComboBox* Popup(const char* name, QWidget* parent)
{
    auto* popup = new QComboBox(parent);
    popup->setObjectName(QString::fromLatin1(name));
    // Some popups are refilled while the row is in use, so their width follows the contents.
    popup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return popup;
}

QWidget* View(const char* name, QWidget* parent = nullptr)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    // Every view made here has a horizontal layout. AddToView, Show and the casts to QHBoxLayout
    // in loadView depend on it.
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    return view;
}

void AddToView(QWidget* view, QWidget* child)
{
    view->layout()->addWidget(child);
}

// A box shows one view: the view becomes its only child.
void Show(QWidget* box, QWidget* view)
{
    // Nothing to do when the view is already in this box, which is the usual case when one
    // geocache kind follows another.
    if (view->parentWidget() == box)
        return;
    // Adding the view to this layout also takes it out of the box it was in. A widget is hidden
    // when its parent changes, hence the show() after it.
    box->layout()->addWidget(view);
    view->show();
}

bool IsGeocacheKind(std::int32_t kind)
{
    return kind == eGeocacheSize || kind == eGeocacheTerrain || kind == eGeocacheDifficulty ||
           kind == eGeocacheStatus || kind == eGeocacheType || kind == eGeocacheAwesomeness;
}

// The tag of the criterion's own item of the kind popup when no kind makes it: the
// unlisted-data rule, and a rule of the data file kept unread, which the row gives back as it
// is until the user chooses another kind.
std::optional<std::int32_t> OwnKind(const ListCriteriaPtr_t& criteria)
{
    // With no criterion both casts give null and the result is empty, which equals no kind.
    if (dynamic_cast<const ListUnlistedCriteria_t*>(criteria.Get()) != nullptr)
        return eUnlisted;
    if (dynamic_cast<const ListUnreadCriteria_t*>(criteria.Get()) != nullptr)
        return static_cast<std::int32_t>(gcUnreadCriteriaType);
    return std::nullopt;
}

// The ratings' tag is the rating times 2.
int RatingTag(float rating)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(rating >= gcLowestRating && rating <= gcHighestRating))
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    // 3.5 becomes tag 7 and 4.0 becomes tag 8. Rounding, not truncation, keeps a value just under
    // a half step from slipping to the tag below.
    return static_cast<int>(std::lround(rating * 2.0f));
}
} // namespace

// Only the reference to the dialog's controller is kept, so that controller must outlive the row.
// No widget is made yet.
OFIListCriteriaController::OFIListCriteriaController(OFISmartListPropertiesController& controller)
    : mController(controller)
{
}

OFIListCriteriaController::~OFIListCriteriaController()
{
    // The row may go from within one of its own controls' signals.
    if (mView)
        mView->deleteLater();
}

QWidget* OFIListCriteriaController::view()
{
    if (!mView)
    {
        // The order is fixed: awakeFromNib fills widgets that loadView makes. Methods that read
        // the controls, listCriteria among them, need view() to have been called before.
        loadView();
        awakeFromNib();
    }
    return mView;
}

// Builds the widgets and fills the popups whose items come from constant tables. Whatever depends
// on the library or on the criterion is left to awakeFromNib.
void OFIListCriteriaController::loadView()
{
    mView = View("mView");
    mView->layout()->setContentsMargins(0, 2, 0, 2);
    mCriteriaTypePopup = Popup("mCriteriaTypePopup", mView);
    for (const auto& [kind, title] : gcKinds)
        mCriteriaTypePopup->addItem(ScreenText(title), static_cast<int>(kind));
    AddToView(mView, mCriteriaTypePopup);

    // Pages of the stacked boxes are chosen by widget pointer, never by number, so the order in
    // which they are added is free.
    mFilterBox = new QStackedWidget(mView);
    mFilterBox->setObjectName(QStringLiteral("mFilterBox"));
    AddToView(mView, mFilterBox);

    mTimeFilterView = View("mTimeFilterView", mFilterBox);
    mTimeTypePopup = Popup("mTimeTypePopup", mTimeFilterView);
    for (const auto& [kind, title] : gcDateKinds)
        mTimeTypePopup->addItem(ScreenText(title), static_cast<int>(kind));
    AddToView(mTimeFilterView, mTimeTypePopup);
    mTimeFilterbox = new QStackedWidget(mTimeFilterView);
    mTimeFilterbox->setObjectName(QStringLiteral("mTimeFilterbox"));
    AddToView(mTimeFilterView, mTimeFilterbox);
    mRelativeDateView = View("mRelativeDateView", mTimeFilterbox);
    mRelativeTimeField = new QSpinBox(mRelativeDateView);
    mRelativeTimeField->setObjectName(QStringLiteral("mRelativeTimeField"));
    // The spin box clamps to this range, so a stored span with a larger count is shown as 36500.
    mRelativeTimeField->setRange(0, gcMaxRelativeCount);
    mRelativeTimeField->setValue(1);
    AddToView(mRelativeDateView, mRelativeTimeField);
    mRelativeTimeUnitsPopup = Popup("mRelativeTimeUnitsPopup", mRelativeDateView);
    for (const auto& [units, title] : gcUnits)
        mRelativeTimeUnitsPopup->addItem(ScreenText(title), static_cast<int>(units));
    AddToView(mRelativeDateView, mRelativeTimeUnitsPopup);
    mAbsoluteDateView = View("mAbsoluteDateView", mTimeFilterbox);
    mAbsoluteDatePicker = new QDateEdit(mAbsoluteDateView);
    mAbsoluteDatePicker->setObjectName(QStringLiteral("mAbsoluteDatePicker"));
    mAbsoluteDatePicker->setCalendarPopup(true);
    AddToView(mAbsoluteDateView, mAbsoluteDatePicker);
    mNoDateView = View("mNoDateView", mTimeFilterbox);
    for (QWidget* page : {mRelativeDateView, mAbsoluteDateView, mNoDateView})
        mTimeFilterbox->addWidget(page);

    mTypeFilterView = View("mTypeFilterView", mFilterBox);
    mDataTypePopup = Popup("mDataTypePopup", mTypeFilterView);
    AddToView(mTypeFilterView, mDataTypePopup);

    mGeoFilterView = View("mGeoFilterView", mFilterBox);
    mGeoComparisonBox = View("mGeoComparisonBox", mGeoFilterView);
    // Maximum keeps the box at the width of its content, leaving spare room to the popups beside
    // it. The symbol view's comparison box does the same.
    mGeoComparisonBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    AddToView(mGeoFilterView, mGeoComparisonBox);
    // The comparison moves between the geocache and the symbol views; it starts in the first.
    mComparisonPopupView = View("mComparisonPopupView", mGeoComparisonBox);
    mComparisonPopup = Popup("mComparisonPopup", mComparisonPopupView);
    AddToView(mComparisonPopupView, mComparisonPopup);
    AddToView(mGeoComparisonBox, mComparisonPopupView);
    mGeoPopupBox = new QStackedWidget(mGeoFilterView);
    mGeoPopupBox->setObjectName(QStringLiteral("mGeoPopupBox"));
    AddToView(mGeoFilterView, mGeoPopupBox);
    // Pointers to the members let one loop create each popup, store it and add it as a page.
    const std::pair<QComboBox**, const char*> geocachePopups[] = {
        {&mGeocacheSizePopup, "mGeocacheSizePopup"},
        {&mGeocacheTerrainPopup, "mGeocacheTerrainPopup"},
        {&mGeocacheDifficultyPopup, "mGeocacheDifficultyPopup"},
        {&mGeocacheAwesomenessPopup, "mGeocacheAwesomenessPopup"},
        {&mGeocacheStatusPopup, "mGeocacheStatusPopup"},
        {&mGeocacheTypePopup, "mGeocacheTypePopup"},
    };
    for (const auto& [popup, name] : geocachePopups)
    {
        *popup = Popup(name, mGeoPopupBox);
        mGeoPopupBox->addWidget(*popup);
    }

    mWptSymbolView = View("mWptSymbolView", mFilterBox);
    mWptSymbolComparisonBox = View("mWptSymbolComparisonBox", mWptSymbolView);
    mWptSymbolComparisonBox->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    AddToView(mWptSymbolView, mWptSymbolComparisonBox);
    mWptSymbolImageView = new QLabel(mWptSymbolView);
    mWptSymbolImageView->setObjectName(QStringLiteral("mWptSymbolImageView"));
    // This fixed size is the room that updateWptSymbol scales the symbol into.
    mWptSymbolImageView->setFixedSize(16, 16);
    AddToView(mWptSymbolView, mWptSymbolImageView);
    mWptSymbolButton = new QPushButton(ScreenText(L"Choose…"), mWptSymbolView);
    mWptSymbolButton->setObjectName(QStringLiteral("mWptSymbolButton"));
    AddToView(mWptSymbolView, mWptSymbolButton);
    static_cast<QHBoxLayout*>(mWptSymbolView->layout())->addStretch(1);

    mListNameView = View("mListNameView", mFilterBox);
    mListNamePopup = Popup("mListNamePopup", mListNameView);
    AddToView(mListNameView, mListNamePopup);

    mUnlistedView = View("mUnlistedView", mFilterBox);

    for (QWidget* page : {mTimeFilterView, mTypeFilterView, mGeoFilterView, mWptSymbolView,
                          mListNameView, mUnlistedView})
        mFilterBox->addWidget(page);

    // The stretch takes up the free width, so the two buttons stay at the right end whichever page
    // is shown.
    static_cast<QHBoxLayout*>(mView->layout())->addStretch(1);
    auto* remove = new QPushButton(QStringLiteral("\u2212"), mView);
    remove->setObjectName(QStringLiteral("mRemoveButton"));
    auto* add = new QPushButton(QStringLiteral("+"), mView);
    add->setObjectName(QStringLiteral("mAddButton"));
    for (QPushButton* button : {remove, add})
    {
        // Width set to the preferred height makes the buttons square.
        button->setFixedWidth(button->sizeHint().height());
        AddToView(mView, button);
    }

    // activated is emitted for a choice by the user and not for setCurrentIndex, so loading a
    // criterion does not run these handlers. mView is the context object, so the connections end
    // with it.
    QObject::connect(mCriteriaTypePopup, &QComboBox::activated, mView,
                     [this] { criteriaTypeClicked(); });
    QObject::connect(mTimeTypePopup, &QComboBox::activated, mView, [this] { dateTypeClicked(); });
    QObject::connect(mWptSymbolButton, &QPushButton::clicked, mView,
                     [this] { wptSymbolButtonClicked(); });
    QObject::connect(add, &QPushButton::clicked, mView, [this] { addCriteriaClicked(); });
    QObject::connect(remove, &QPushButton::clicked, mView, [this] { removeCriteriaClicked(); });
}

void OFIListCriteriaController::awakeFromNib()
{
    // "List Name" is offered while the library holds another list than the dialog's own.
    const Database_t& library = AppDatabase();
    bool otherList = false;
    // The loop stops at the first list with another id. A library that holds just the dialog's own
    // list leaves otherList false.
    for (auto list = library.ListBegin(); list != library.ListEnd() && !otherList; ++list)
        otherList = list->first != mController.listId();
    // Looking for the item by tag keeps it from being inserted twice. This comes before the
    // loading below, as a list name criterion can only be selected when its kind is in the popup.
    const int listName = mCriteriaTypePopup->findData(static_cast<int>(eListName));
    if (otherList && listName < 0)
        mCriteriaTypePopup->insertItem(gcListNameIndex, ScreenText(L"List Name"),
                                       static_cast<int>(eListName));
    else if (!otherList && listName >= 0)
        mCriteriaTypePopup->removeItem(listName);

    // Today is the default; a criterion with a valid day of its own replaces it during the loading
    // below.
    mAbsoluteDatePicker->setDate(QDate::currentDate());

    // The popups have to be full before a criterion is loaded, since a tag can be selected only
    // once its item exists.
    initDataTypePopup();
    initListNamePopup();
    initComparisonPopup();
    initGeocacheSizePopup();
    initGeocacheAwesomenessTerrainAndDifficultyPopup();
    initGeocacheStatusPopup();
    initGeocacheTypePopup();

    // The chain ends at the first method that recognises the criterion's class. Full date criteria
    // are tried before bare relative ones. Without a criterion every cast fails, and the page of
    // the first kind, "Data Type", is shown.
    const bool loaded =
        initAsAllRelDateCriteria() || initAsRelDateCriteria() || initAsDataTypeCriteria() ||
        initAsGeoSizeCriteria() || initAsGeoTerrainCriteria() || initAsGeoDifficultyCriteria() ||
        initAsGeoAwesomenessCriteria() || initAsGeoStatusCriteria() || initAsGeoTypeCriteria() ||
        initAsWptSymbolCriteria() || initAsListNameCriteria() || initAsUnlistedCriteria() ||
        initAsUnreadCriteria();
    if (!loaded)
        updateFilterBox();
}

std::int32_t OFIListCriteriaController::criteriaType() const
{
    return Tag(mCriteriaTypePopup);
}

std::int32_t OFIListCriteriaController::dateCriteriaType() const
{
    return Tag(mTimeTypePopup);
}

void OFIListCriteriaController::initDataTypePopup()
{
    std::vector<std::pair<int, QString>> items;
    for (const auto& [type, names] : UserDataTypeNames())
        items.emplace_back(static_cast<int>(type), QString::fromStdWString(names.first));
    FillSortedByTag(mDataTypePopup, items);
}

void OFIListCriteriaController::initListNamePopup()
{
    const Database_t& library = AppDatabase();
    std::vector<std::pair<int, QString>> items;
    // The dialog's own list is left out, so a list cannot be chosen as its own criterion, and so
    // are lists of unlisted data.
    for (auto list = library.ListBegin(); list != library.ListEnd(); ++list)
        if (list->first != mController.listId() &&
            list->second->ListType() != List_t::eUnlistedData)
            items.emplace_back(list->first, QString::fromStdWString(list->second->Name().Str()));
    FillSortedByTag(mListNamePopup, items);
}

void OFIListCriteriaController::initComparisonPopup()
{
    // The set of comparisons depends on the selected kind, so the kind popup has to be set first.
    // Each refill puts the comparison back to its first item.
    const std::int32_t kind = criteriaType();
    const bool simple = kind == eGeocacheSize || kind == eWaypointSymbol ||
                        kind == eGeocacheStatus || kind == eGeocacheType;
    FillSortedByTag(mComparisonPopup, Items(simple ? SimpleComparisonNames() : ComparisonNames()));
}

void OFIListCriteriaController::initGeocacheSizePopup()
{
    FillSortedByTag(mGeocacheSizePopup, Items(odb::GeocacheSizeNames()));
}

void OFIListCriteriaController::initGeocacheAwesomenessTerrainAndDifficultyPopup()
{
    std::vector<std::pair<int, QString>> items;
    // Tags count half steps: tag 7 is shown as "3.5", and the even tag 8 as "4" without a decimal.
    // RatingTag makes the same tags, and listCriteria halves them again.
    for (int tag = static_cast<int>(2 * gcLowestRating);
         tag <= static_cast<int>(2 * gcHighestRating); ++tag)
        items.emplace_back(tag, tag % 2 == 0 ? QString::asprintf("%.0f", tag / 2.0)
                                             : QString::asprintf("%.1f", tag / 2.0));
    for (QComboBox* popup :
         {mGeocacheTerrainPopup, mGeocacheDifficultyPopup, mGeocacheAwesomenessPopup})
        FillSortedByTag(popup, items);
}

void OFIListCriteriaController::initGeocacheStatusPopup()
{
    FillSortedByTag(mGeocacheStatusPopup, Items(GeocacheStatusTypeNames()));
}

void OFIListCriteriaController::initGeocacheTypePopup()
{
    FillSortedByTag(mGeocacheTypePopup, Items(odb::GeocacheTypeNames()));
}

void OFIListCriteriaController::udpateCriteriaType(std::int32_t kind)
{
    // The kind is selected first because initComparisonPopup reads it. The refill resets the
    // comparison, so callers select theirs after this call.
    SelectTag(mCriteriaTypePopup, kind);
    initComparisonPopup();
}

void OFIListCriteriaController::updateDateCriteriaType(std::int32_t kind)
{
    SelectTag(mTimeTypePopup, kind);
}

void OFIListCriteriaController::showRelativeSpan(const ListCriteria_t& criteria)
{
    // The cast is unchecked: callers must pass a relative date criterion. One has tested the
    // class, the other the kind eInTheLast.
    const auto& relative = static_cast<const ListRelDateCriteria_t&>(criteria);
    const std::int32_t units = relative.Units();
    // The units index gcDaysPerUnit below, so a value outside the table is refused here.
    if (units < 0 || units > ListCriteria_t::eYears)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    // Whole days from seconds: 1209600 / 60 / 60 / 24 = 14. The largest count the field offers,
    // 36500 years, is 13322500 days and fits.
    const auto days = static_cast<std::int32_t>(
        relative.Span().Seconds() / glo::TimeSpan_t::mcSecondsPerMinute /
        glo::TimeSpan_t::mcMinutesPerHour / glo::TimeSpan_t::mcHoursPerDay);
    SelectTag(mRelativeTimeUnitsPopup, units);
    // 14 days in weeks give 14 / 7 = 2. The division drops remainders, so 45 days in months show
    // as 1.
    mRelativeTimeField->setValue(days / gcDaysPerUnit[units]);
}

bool OFIListCriteriaController::initAsAllRelDateCriteria()
{
    const auto* date = dynamic_cast<const ListDateCriteria_t*>(mCriteria.Get());
    if (!date)
        return false;
    const std::int32_t kind = date->DateCriteriaType();
    if (kind == eInTheLast)
        showRelativeSpan(*date);
    else if (kind >= eOnDate && kind <= eAfterDate)
    {
        // For a picked day the stored date is shown. If it is no real date, such as month 0, the
        // picker keeps today.
        const ListCriteria_t::DateType_t& day = date->Date();
        const QDate stored(day.mYear, day.mMonth, day.mDay);
        if (stored.isValid())
            mAbsoluteDatePicker->setDate(stored);
    }
    // The criterion itself says whether it concerns creation or modification. updateFilterBox
    // comes last because it reads both the kind and the date kind from their popups.
    udpateCriteriaType(date->CriteriaType());
    updateDateCriteriaType(kind);
    updateFilterBox();
    return true;
}

bool OFIListCriteriaController::initAsRelDateCriteria()
{
    const auto* relative = dynamic_cast<const ListRelDateCriteria_t*>(mCriteria.Get());
    if (!relative)
        return false;
    // A relative criterion that is no ListDateCriteria_t arrives here and is shown as "Date
    // Created" with "is in the last".
    showRelativeSpan(*relative);
    udpateCriteriaType(eDateCreated);
    updateDateCriteriaType(eInTheLast);
    updateFilterBox();
    return true;
}

bool OFIListCriteriaController::initAsDataTypeCriteria()
{
    const auto* type = dynamic_cast<const ListDataTypeCriteria_t*>(mCriteria.Get());
    if (!type)
        return false;
    SelectTag(mDataTypePopup, type->DataType());
    udpateCriteriaType(eUserDataType);
    updateFilterBox();
    return true;
}

bool OFIListCriteriaController::initAsGeoSizeCriteria()
{
    const auto* size = dynamic_cast<const ListGeoSizeCriteria_t*>(mCriteria.Get());
    if (!size)
        return false;
    SelectTag(mGeocacheSizePopup, size->Size());
    udpateCriteriaType(eGeocacheSize);
    // Selected after udpateCriteriaType, which has just refilled the comparison popup; before it,
    // the choice would be lost. The other criteria with a comparison keep the same order.
    SelectTag(mComparisonPopup, size->Comparison());
    updateFilterBox();
    return true;
}

bool OFIListCriteriaController::showRating(QComboBox* popup, std::int32_t kind)
{
    // The callers have already checked the class with dynamic_cast. The constant true result lets
    // them end their && expression with this call.
    const auto* rating = static_cast<const ListGeoRatingCriteria_t*>(mCriteria.Get());
    SelectTag(popup, RatingTag(rating->Value()));
    udpateCriteriaType(kind);
    SelectTag(mComparisonPopup, rating->Comparison());
    updateFilterBox();
    return true;
}

bool OFIListCriteriaController::initAsGeoTerrainCriteria()
{
    return dynamic_cast<const ListGeoTerrainCriteria_t*>(mCriteria.Get()) &&
           showRating(mGeocacheTerrainPopup, eGeocacheTerrain);
}

bool OFIListCriteriaController::initAsGeoDifficultyCriteria()
{
    return dynamic_cast<const ListGeoDifficultyCriteria_t*>(mCriteria.Get()) &&
           showRating(mGeocacheDifficultyPopup, eGeocacheDifficulty);
}

bool OFIListCriteriaController::initAsGeoAwesomenessCriteria()
{
    return dynamic_cast<const ListGeoAwesomenessCriteria_t*>(mCriteria.Get()) &&
           showRating(mGeocacheAwesomenessPopup, eGeocacheAwesomeness);
}

bool OFIListCriteriaController::initAsGeoStatusCriteria()
{
    const auto* status = dynamic_cast<const ListGeoStatusCriteria_t*>(mCriteria.Get());
    if (!status)
        return false;
    SelectTag(mGeocacheStatusPopup, status->Status());
    udpateCriteriaType(eGeocacheStatus);
    SelectTag(mComparisonPopup, status->Comparison());
    updateFilterBox();
    return true;
}

bool OFIListCriteriaController::initAsGeoTypeCriteria()
{
    const auto* type = dynamic_cast<const ListGeoTypeCriteria_t*>(mCriteria.Get());
    if (!type)
        return false;
    SelectTag(mGeocacheTypePopup, type->GeocacheType());
    udpateCriteriaType(eGeocacheType);
    SelectTag(mComparisonPopup, type->Comparison());
    updateFilterBox();
    return true;
}

bool OFIListCriteriaController::initAsWptSymbolCriteria()
{
    const auto* symbol = dynamic_cast<const ListWptSymbolCriteria_t*>(mCriteria.Get());
    if (!symbol)
        return false;
    // The picker gets the criterion's symbol before updateFilterBox runs, because that method
    // draws whatever symbol the picker holds.
    makeSymbolPicker();
    mSymbolPicker->setSymbol(symbol->Symbol());
    udpateCriteriaType(eWaypointSymbol);
    SelectTag(mComparisonPopup, symbol->Comparison());
    updateFilterBox();
    updateWptSymbol();
    return true;
}

bool OFIListCriteriaController::initAsListNameCriteria()
{
    const auto* name = dynamic_cast<const ListNameCriteria_t*>(mCriteria.Get());
    if (!name)
        return false;
    // The criterion knows its list by name, not by id, so the text is matched, exactly and with
    // case. Without a match the popup keeps its current item.
    const int item = mListNamePopup->findText(QString::fromStdWString(name->ListName()));
    if (item >= 0)
        mListNamePopup->setCurrentIndex(item);
    udpateCriteriaType(eListName);
    updateFilterBox();
    return true;
}

bool OFIListCriteriaController::initAsUnlistedCriteria()
{
    return initAsOwnKind(eUnlisted);
}

bool OFIListCriteriaController::initAsUnreadCriteria()
{
    return initAsOwnKind(static_cast<std::int32_t>(gcUnreadCriteriaType));
}

bool OFIListCriteriaController::initAsOwnKind(std::int32_t kind)
{
    if (OwnKind(mCriteria) != kind)
        return false;
    // The kind popup has no item for such a criterion, so one is added with the criterion's own
    // name as title. It must be there before the kind is selected, or the selection would not
    // change.
    mCriteriaTypePopup->addItem(QString::fromStdWString(mCriteria->ListName()), kind);
    udpateCriteriaType(kind);
    updateFilterBox();
    return true;
}

void OFIListCriteriaController::setDateTypeView()
{
    mFilterBox->setCurrentWidget(mTimeFilterView);
    const std::int32_t kind = dateCriteriaType();
    if (kind > eThisYear)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    // The tests run from the highest range down, so each needs only a lower bound: eAfterDate
    // fails this one and passes the next.
    if (kind >= eToday)
        mTimeFilterbox->setCurrentWidget(mNoDateView);
    else if (kind >= eOnDate)
        mTimeFilterbox->setCurrentWidget(mAbsoluteDateView);
    else
        mTimeFilterbox->setCurrentWidget(mRelativeDateView);
}

void OFIListCriteriaController::updateFilterBox()
{
    const std::int32_t kind = criteriaType();
    if (kind == eDateCreated || kind == eDateModified)
        setDateTypeView();
    else if (kind == eUserDataType)
        mFilterBox->setCurrentWidget(mTypeFilterView);
    else if (kind == eWaypointSymbol)
    {
        // updateWptSymbol reads the picker, so the picker has to exist first.
        makeSymbolPicker();
        updateWptSymbol();
        // There is a single comparison popup for both pages. It is moved into the page about to be
        // shown, here and in the geocache branch below.
        Show(mWptSymbolComparisonBox, mComparisonPopupView);
        mFilterBox->setCurrentWidget(mWptSymbolView);
    }
    else if (kind == eListName)
        mFilterBox->setCurrentWidget(mListNameView);
    else if (OwnKind(mCriteria) == kind)
        mFilterBox->setCurrentWidget(mUnlistedView);
    else if (IsGeocacheKind(kind))
    {
        mFilterBox->setCurrentWidget(mGeoFilterView);
        Show(mGeoComparisonBox, mComparisonPopupView);
        updateGeocachePopupBox();
    }
    else
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
}

void OFIListCriteriaController::updateGeocachePopupBox()
{
    // updateFilterBox calls this after checking for a geocache kind; for another kind the page
    // stays as it is.
    switch (criteriaType())
    {
    case eGeocacheSize:
        mGeoPopupBox->setCurrentWidget(mGeocacheSizePopup);
        break;
    case eGeocacheTerrain:
        mGeoPopupBox->setCurrentWidget(mGeocacheTerrainPopup);
        break;
    case eGeocacheDifficulty:
        mGeoPopupBox->setCurrentWidget(mGeocacheDifficultyPopup);
        break;
    case eGeocacheAwesomeness:
        mGeoPopupBox->setCurrentWidget(mGeocacheAwesomenessPopup);
        break;
    case eGeocacheStatus:
        mGeoPopupBox->setCurrentWidget(mGeocacheStatusPopup);
        break;
    case eGeocacheType:
        mGeoPopupBox->setCurrentWidget(mGeocacheTypePopup);
        break;
    default:
        break;
    }
}

void OFIListCriteriaController::makeSymbolPicker()
{
    // Made on first need and then kept, so rows that never show a symbol have no picker. The row
    // passes itself in to be told of the choice.
    if (!mSymbolPicker)
        mSymbolPicker = std::make_unique<odb::ODBWaypointSymbolPicker>(*this, mController.window());
}

void OFIListCriteriaController::updateWptSymbol()
{
    // Needs the picker, so makeSymbolPicker has to run first.
    const odb::Symbol_t symbol = mSymbolPicker->symbol();
    QImage image =
        odb::ImageBroadcaster().GetWaypointImageList()->ImageItem(symbol)->Image().Image();
    // The symbols are larger than the view: shown whole, scaled down.
    const QSize room = mWptSymbolImageView->size();
    // A 32 by 16 image becomes 16 by 8, keeping its proportions. One that fits is shown in its own
    // size.
    if (image.width() > room.width() || image.height() > room.height())
        image = image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    mWptSymbolImageView->setPixmap(QPixmap::fromImage(image));
    // The button remembers the symbol as a number, which opening the picker and listCriteria can
    // read back.
    mWptSymbolButton->setProperty("tag", symbol);
}

void OFIListCriteriaController::criteriaTypeClicked()
{
    // The comparisons are refilled for the new kind before its page is shown, so a comparison
    // chosen for the former kind is not kept.
    initComparisonPopup();
    updateFilterBox();
}

void OFIListCriteriaController::dateTypeClicked()
{
    setDateTypeView();
}

void OFIListCriteriaController::addCriteriaClicked()
{
    mController.addCriteriaCtrl(this);
}

void OFIListCriteriaController::removeCriteriaClicked()
{
    // The dialog may drop this row: nothing of it is used afterwards.
    mController.removeCriteriaCtrl(this);
}

void OFIListCriteriaController::wptSymbolButtonClicked()
{
    makeSymbolPicker();
    // The picker is put back to the symbol on the button, so it opens with the one the row shows.
    mSymbolPicker->setSymbol(mWptSymbolButton->property("tag").toInt());
    mSymbolPicker->showWindow();
}

void OFIListCriteriaController::waypointSymbolSelected(QObject*)
{
    updateWptSymbol();
}

// The button's image and tag stay as they are, since they change only in updateWptSymbol.
void OFIListCriteriaController::waypointSymbolCancelled(QObject*) {}

// Builds the criterion from the controls on each call; mCriteria is not updated. A kind that
// matches no branch gives an empty pointer, which callers have to test for.
ListCriteriaPtr_t OFIListCriteriaController::listCriteria() const
{
    const Database_t& library = AppDatabase();
    const std::int32_t kind = criteriaType();
    const auto type = static_cast<ListCriteriaType_t>(kind);
    const auto comparison = static_cast<Comparison_t>(Tag(mComparisonPopup));
    if (kind == eDateCreated || kind == eDateModified)
    {
        const std::int32_t dateKind = dateCriteriaType();
        switch (dateKind)
        {
        case eInTheLast:
        {
            const std::int32_t units = Tag(mRelativeTimeUnitsPopup);
            // Checked before the units are used as an index into gcDaysPerUnit.
            glo::Assert(units >= 0 && units <= ListCriteria_t::eYears, __FILE__, __LINE__);
            // 3 months give 3 * 31 = 93 days, or 8035200 seconds. showRelativeSpan turns that back
            // into 93 / 31 = 3, so the count survives saving and loading.
            const double days =
                static_cast<double>(mRelativeTimeField->value()) * gcDaysPerUnit[units];
            return CreateListCriteriaForRelativeDate(
                type, eInTheLast, library, static_cast<ListCriteria_t::DateUnitsType_t>(units),
                glo::TimeSpan_t(days * gcSecondsPerDay));
        }
        // The fixed periods are spans too: one day here, then 7, 31 and 365 days, each with the
        // matching unit. "Yesterday" has a factory of its own and takes no span.
        case eToday:
            return CreateListCriteriaForRelativeDate(type, eToday, library, ListCriteria_t::eDays,
                                                     glo::TimeSpan_t(gcSecondsPerDay));
        case eYesterday:
            return CreateListCriteriaForYesterday(type, eYesterday, library);
        case eThisWeek:
            return CreateListCriteriaForRelativeDate(type, eThisWeek, library,
                                                     ListCriteria_t::eWeeks,
                                                     glo::TimeSpan_t(7 * gcSecondsPerDay));
        case eThisMonth:
            return CreateListCriteriaForRelativeDate(type, eThisMonth, library,
                                                     ListCriteria_t::eMonths,
                                                     glo::TimeSpan_t(31 * gcSecondsPerDay));
        case eThisYear:
            return CreateListCriteriaForRelativeDate(type, eThisYear, library,
                                                     ListCriteria_t::eYears,
                                                     glo::TimeSpan_t(365 * gcSecondsPerDay));
        case eOnDate:
        case eBeforeDate:
        case eAfterDate:
        {
            const QDate picked = mAbsoluteDatePicker->date();
            ListCriteria_t::DateType_t date;
            // The narrowing loses nothing: QDateEdit's default range ends in the year 9999, which
            // fits 16 bits.
            date.mDay = static_cast<std::uint16_t>(picked.day());
            date.mMonth = static_cast<std::uint16_t>(picked.month());
            date.mYear = static_cast<std::uint16_t>(picked.year());
            return CreateListCriteriaForAbsoluteDate(
                type, static_cast<ListDateCriteriaType_t>(dateKind), library, date);
        }
        default:
            throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
        }
    }
    if (kind == eUserDataType)
        return CreateListCriteriaForUserDataType(static_cast<UserDataType_t>(Tag(mDataTypePopup)));
    if (kind == eWaypointSymbol)
    {
        // The picker's symbol counts when there is a picker; otherwise the number kept on the
        // button is used.
        const odb::Symbol_t symbol =
            mSymbolPicker ? mSymbolPicker->symbol() : mWptSymbolButton->property("tag").toInt();
        return CreateListCriteriaForWptSymbolsUnlistedAndListedNames(
            eWaypointSymbol, library, comparison, symbol, odb::Name_t());
    }
    // Symbol and list name share one factory, so the argument that does not apply is passed
    // default-made. The name is the popup's text, not its tag, which matches how
    // initAsListNameCriteria finds it.
    if (kind == eListName)
        return CreateListCriteriaForWptSymbolsUnlistedAndListedNames(
            eListName, library, comparison, odb::Symbol_t(),
            odb::Name_t(mListNamePopup->currentText().toStdWString()));
    // The same criterion is handed back, not a new one, as the controls hold nothing it could be
    // rebuilt from.
    if (OwnKind(mCriteria) == kind)
        return mCriteria;
    // The values of all six popups are passed, also those not on show, and type carries the chosen
    // kind. Rating tags are halved, undoing RatingTag: 7 gives 3.5, which a float holds exactly.
    if (IsGeocacheKind(kind))
        return CreateListCriteriaForGeocache(
            type, library, static_cast<StatusType_t>(Tag(mGeocacheStatusPopup)), comparison,
            static_cast<odb::GeocacheType_t>(Tag(mGeocacheTypePopup)),
            static_cast<float>(Tag(mGeocacheTerrainPopup) * 0.5),
            static_cast<odb::GeocacheSize_t>(Tag(mGeocacheSizePopup)),
            static_cast<float>(Tag(mGeocacheDifficultyPopup) * 0.5),
            static_cast<float>(Tag(mGeocacheAwesomenessPopup) * 0.5));
    return ListCriteriaPtr_t();
}

QString OFIListCriteriaController::nameString() const
{
    // A complete criterion is made just to ask for its name, so the text follows the present
    // settings and listCriteria's exceptions can come from here too.
    const ListCriteriaPtr_t criteria = listCriteria();
    return criteria.Get() ? QString::fromStdWString(criteria->ListName()) : QString();
}
} // namespace ofi
