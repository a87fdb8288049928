#pragma once
// One row of a category or subcategory picker, and the two orders the pickers use.

#include "MPL/parameters/mpl_Items.h"

#include <string>

namespace mpl
{
struct ItemLabel_t
{
    Items_t id;
    std::wstring name;
    ItemClass_t itemClass;

    // By name, case-insensitive and by the user's collation (glo::WNoCaseLessThan_t).
    class CompareLabelName_t
    {
    public:
        bool operator()(const ItemLabel_t& a, const ItemLabel_t& b) const;
    };

    // True for the label of one id.
    class CompareLabelEnum_t
    {
    public:
        explicit CompareLabelEnum_t(Items_t id) : mId(id) {}
        bool operator()(const ItemLabel_t& label) const { return label.id == mId; }

    private:
        Items_t mId;
    };
};

// The caller's choice of the items a picker offers.
class ItemFilterFunctorIntf_t
{
public:
    virtual ~ItemFilterFunctorIntf_t() = default;
    // True when the item is offered.
    virtual bool operator()(Items_t item) const = 0;
};
} // namespace mpl
