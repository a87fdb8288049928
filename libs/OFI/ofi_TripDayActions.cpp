/*
 * Undoes changes to a trip day's number, date or trip name by passing the saved value to the
 * field's setter.
 */
#include "OFI/ofi_TripDayActions.h"

namespace ofi
{
void UpdateTripDayListDayNum_t::Undo() const
{
    mLibrary.UpdateTripDayListDayNum(mList, mDay);
}

void UpdateTripDayListDate_t::Undo() const
{
    mLibrary.UpdateTripDayListDate(mList, mDate);
}

void UpdateTripDayListTripName_t::Undo() const
{
    mLibrary.UpdateTripDayListTripName(mList, mName);
}
} // namespace ofi
