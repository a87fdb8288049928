#pragma once
// The undo actions of a trip day's fields, pushed on the recording journal of the library's
// geographic database by the trip-day setters. Each holds the value before the change and is
// undone by the setter of its field, which records the inverse into whatever journal records
// meanwhile. An action refers to its library, which must outlive every journal that holds
// it.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "JNL/jnl_Action.h"
#include "ODB/core/odb_Name.h"
#include "OFI/ofi_Database.h"

#include <cstdint>

namespace ofi
{
class UpdateTripDayListDayNum_t : public jnl::Action_t
{
public:
    UpdateTripDayListDayNum_t(Database_t& library, std::int32_t list, std::uint32_t day)
        : mLibrary(library), mList(list), mDay(day)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new UpdateTripDayListDayNum_t(*this); }

private:
    Database_t& mLibrary;
    std::int32_t mList;
    std::uint32_t mDay;
};

// The date may have been unknown.
class UpdateTripDayListDate_t : public jnl::Action_t
{
public:
    UpdateTripDayListDate_t(Database_t& library, std::int32_t list,
                            const glo::Optional_t<glo::Time_t>& date)
        : mLibrary(library), mList(list), mDate(date)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new UpdateTripDayListDate_t(*this); }

private:
    Database_t& mLibrary;
    std::int32_t mList;
    glo::Optional_t<glo::Time_t> mDate;
};

class UpdateTripDayListTripName_t : public jnl::Action_t
{
public:
    UpdateTripDayListTripName_t(Database_t& library, std::int32_t list, const odb::Name_t& name)
        : mLibrary(library), mList(list), mName(name)
    {
    }
    void Undo() const override;
    jnl::Action_t* Clone() const override { return new UpdateTripDayListTripName_t(*this); }

private:
    Database_t& mLibrary;
    std::int32_t mList;
    odb::Name_t mName;
};
} // namespace ofi
