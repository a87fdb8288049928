/*
 * Picks the metric or statute entry of the measurement system table from the environment's locale.
 * The locale's own data decides if it can be loaded, otherwise the territory in its name does; the
 * process locale is left unchanged.
 */
#include "MAT/mat_SystemUnits.h"

#include "GLO/glo_Assert.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <string>

namespace mat
{
namespace
{
// glibc's values of _NL_MEASUREMENT_MEASUREMENT.
constexpr char scImperial = 2;

// The locale name that governs LC_MEASUREMENT, as setlocale would pick it.
std::string MeasurementLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MEASUREMENT", "LANG"})
    {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset and the next one is tried.
        if (value && *value)
            return value;
    }
    return "C";
}

// "en_US.UTF-8@euro" has the territory "US".
bool TerritoryUsesStatute(const std::string& name)
{
    const auto underscore = name.find('_');
    if (underscore == std::string::npos)
        return false;
    // Without a codeset or modifier, find_first_of gives npos; the count is then huge and substr
    // stops at the end, so "en_US" also yields "US".
    const std::string territory =
        name.substr(underscore + 1, name.find_first_of(".@", underscore) - underscore - 1);
    return territory == "US" || territory == "LR" || territory == "MM";
}
} // namespace

bool LocaleUsesMetricUnits()
{
    const std::string name = MeasurementLocaleName();
    const locale_t locale =
        newlocale(LC_MEASUREMENT_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (!locale)
        return !TerritoryUsesStatute(name);
    // The character is copied before freelocale because the returned pointer refers to the
    // locale's data.
    const char system = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, locale)[0];
    freelocale(locale);
    return system != scImperial;
}

// Only points at a system in the static table and does not own it.
SystemUnits_t::SystemUnits_t()
{
    const auto& table = MeasurementSystemTable();
    const auto found =
        table.find(LocaleUsesMetricUnits() ? MeasurementSystemMetric : MeasurementSystemStatute);
    glo::Assert(found != table.end(), __FILE__, __LINE__);
    mSystem = found->second;
}
} // namespace mat
