#include "OFI/ofi_ListCriteria.h"

namespace ofi
{
bool ListCriteria_t::Wants(const odb::KmlOverlayDataId_t&, const odb::KmlOverlayData_t&) const
{
    return false;
}

bool ListCriteria_t::Wants(const odb::JnxOverlayDataId_t&, const odb::JnxOverlayData_t&) const
{
    return false;
}

void ListCriteria_t::UpdateListName(const std::wstring&) {}

void ListCriteria_t::UpdateSmartListContents() {}

bool ListGeoCriteriaBase_t::Wants(const odb::RouteId_t&, const odb::Route_t&) const
{
    return false;
}

bool ListGeoCriteriaBase_t::Wants(const odb::TrackId_t&, const odb::Track_t&) const
{
    return false;
}
} // namespace ofi
