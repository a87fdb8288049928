#pragma once
// One rule of the smart-list properties dialog: a row whose kind popup chooses the criterion
// kind (the ofi::ListCriteriaType_t codes as item data; "unlisted", 9, is offered only by a row
// opened on such a criterion, which it then gives back as it is) and whose value views choose
// its values. The row is built when the dialog first asks for its
// view: then its popups are filled from the name tables, sorted by tag, and the criterion it
// was given is loaded into its controls. It builds a new criterion from its controls through
// the criteria factories, on the application data store's library.
//
// The widgets bear the names of their roles (objectName), for tests and style sheets:
// mCriteriaTypePopup, mFilterBox (the value views: mTimeFilterView, mTypeFilterView,
// mGeoFilterView, mWptSymbolView, mListNameView), mTimeTypePopup, mTimeFilterbox
// (mRelativeDateView, mAbsoluteDateView), mRelativeTimeField, mRelativeTimeUnitsPopup,
// mAbsoluteDatePicker, mDataTypePopup, mComparisonPopupView, mComparisonPopup,
// mGeoComparisonBox, mGeoPopupBox, mGeocacheSizePopup, mGeocacheTerrainPopup,
// mGeocacheDifficultyPopup, mGeocacheAwesomenessPopup, mGeocacheStatusPopup,
// mGeocacheTypePopup, mWptSymbolComparisonBox, mWptSymbolImageView, mWptSymbolButton,
// mListNamePopup, mUnlistedView (the empty value view of kind 9), mAddButton, mRemoveButton.
//
// Main thread only.

#include "ODB/symbols/linux/picker/odb_WaypointSymbolPicker.h"
#include "OFI/ofi_ListCriteria.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QObject;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QWidget;

namespace ofi
{
class OFISmartListPropertiesController;

class OFIListCriteriaController : public odb::ODBSymbolPickerListener_t
{
public:
    // The dialog is not owned.
    explicit OFIListCriteriaController(OFISmartListPropertiesController& controller);
    ~OFIListCriteriaController() override;
    OFIListCriteriaController(const OFIListCriteriaController&) = delete;
    OFIListCriteriaController& operator=(const OFIListCriteriaController&) = delete;

    // The criterion the row opens with; given before the view is built.
    void setCriteria(const ListCriteriaPtr_t& criteria) { mCriteria = criteria; }
    // The row, built and loaded on the first call. Throws glo::OutOfRange_t (empty text) for
    // a stored criterion the row cannot show: units above 3, a rating outside 1 to 5, a date
    // kind above 8.
    QWidget* view();

    // A new criterion from the controls; for kind 9 the criterion the row opened with; empty
    // for a kind that makes none.
    ListCriteriaPtr_t listCriteria() const;
    // The display text of listCriteria(); empty when it is empty.
    QString nameString() const;

    // The actions of the row's controls.
    void criteriaTypeClicked();
    void addCriteriaClicked();
    void removeCriteriaClicked();
    void wptSymbolButtonClicked();
    void dateTypeClicked();

    void waypointSymbolSelected(QObject* sender) override;
    void waypointSymbolCancelled(QObject* sender) override;

    // Null until a waypoint-symbol rule is shown.
    odb::ODBWaypointSymbolPicker* symbolPicker() const { return mSymbolPicker.get(); }

private:
    void loadView();
    void awakeFromNib();
    std::int32_t criteriaType() const;
    std::int32_t dateCriteriaType() const;
    void setDateTypeView();
    void initDataTypePopup();
    void initListNamePopup();
    void initComparisonPopup();
    void initGeocacheSizePopup();
    void initGeocacheAwesomenessTerrainAndDifficultyPopup();
    void initGeocacheStatusPopup();
    void initGeocacheTypePopup();
    void updateFilterBox();
    void udpateCriteriaType(std::int32_t kind);
    void updateDateCriteriaType(std::int32_t kind);
    void updateGeocachePopupBox();
    void updateWptSymbol();
    void makeSymbolPicker();
    bool initAsAllRelDateCriteria();
    bool initAsRelDateCriteria();
    bool initAsDataTypeCriteria();
    bool initAsGeoSizeCriteria();
    bool initAsGeoTerrainCriteria();
    bool initAsGeoDifficultyCriteria();
    bool initAsGeoAwesomenessCriteria();
    bool initAsGeoStatusCriteria();
    bool initAsGeoTypeCriteria();
    bool initAsWptSymbolCriteria();
    bool initAsListNameCriteria();
    bool initAsUnlistedCriteria();
    bool initAsUnreadCriteria();
    // A rule no kind of the popup makes gets an item of its own, shown without values.
    bool initAsOwnKind(std::int32_t kind);
    // The units popup and count field at a stored span.
    void showRelativeSpan(const ListCriteria_t& criteria);
    // A rating popup at the stored rating, then the comparison.
    bool showRating(QComboBox* popup, std::int32_t kind);

    ListCriteriaPtr_t mCriteria;
    OFISmartListPropertiesController& mController;
    QPointer<QWidget> mView;
    QStackedWidget* mFilterBox = nullptr;
    QComboBox* mCriteriaTypePopup = nullptr;
    QWidget* mComparisonPopupView = nullptr;
    QComboBox* mComparisonPopup = nullptr;
    QWidget* mTypeFilterView = nullptr;
    QComboBox* mDataTypePopup = nullptr;
    QWidget* mTimeFilterView = nullptr;
    QStackedWidget* mTimeFilterbox = nullptr;
    QComboBox* mTimeTypePopup = nullptr;
    QWidget* mRelativeDateView = nullptr;
    QComboBox* mRelativeTimeUnitsPopup = nullptr;
    QSpinBox* mRelativeTimeField = nullptr;
    QWidget* mAbsoluteDateView = nullptr;
    QWidget* mNoDateView = nullptr;
    QDateEdit* mAbsoluteDatePicker = nullptr;
    QWidget* mGeoFilterView = nullptr;
    QWidget* mGeoComparisonBox = nullptr;
    QStackedWidget* mGeoPopupBox = nullptr;
    QComboBox* mGeocacheSizePopup = nullptr;
    QComboBox* mGeocacheDifficultyPopup = nullptr;
    QComboBox* mGeocacheTerrainPopup = nullptr;
    QComboBox* mGeocacheStatusPopup = nullptr;
    QComboBox* mGeocacheTypePopup = nullptr;
    QComboBox* mGeocacheAwesomenessPopup = nullptr;
    QWidget* mWptSymbolView = nullptr;
    QWidget* mWptSymbolComparisonBox = nullptr;
    QLabel* mWptSymbolImageView = nullptr;
    QPushButton* mWptSymbolButton = nullptr;
    std::unique_ptr<odb::ODBWaypointSymbolPicker> mSymbolPicker;
    QWidget* mListNameView = nullptr;
    QComboBox* mListNamePopup = nullptr;
    QWidget* mUnlistedView = nullptr;
};
} // namespace ofi
