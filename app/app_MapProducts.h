#pragma once
// The installed map products at start-up: the error reports, the usage reports and the
// map-set files of devices ask the product catalogue through providers installed here. None
// of them ends the program over a broken map installation: the reports then name no product.

namespace pv
{
class MapProductsProviderIntf_t;
}

namespace app
{
// Installs the three providers; later calls install them again.
void InstallMapProductProviders();
// The usage reports' provider that InstallMapProductProviders installs. Its Products()
// throws the catalogue's exceptions (a broken installation included), which the usage
// reporter logs.
pv::MapProductsProviderIntf_t& UsageReportMapProducts();
} // namespace app
