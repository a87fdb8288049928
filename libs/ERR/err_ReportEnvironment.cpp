/*
 * Holds the one set of functions that answers for the program and the computer. The getter and the
 * setter share it through Current(), which fills it with the platform's answers at first use.
 */
#include "ERR/err_ReportEnvironment.h"

#include "WIN/win_AppMetaData.h"
#include "WIN/win_Locale.h"
#include "WIN/win_Utilities.h"

namespace err
{
namespace
{
ReportEnvironment_t& Current()
{
    static ReportEnvironment_t environment = PlatformReportEnvironment();
    return environment;
}

ApplicationFacts_t MetadataFacts()
{
    const win::AppMetaData_t& meta = win::AppMetaData();
    // Filled by position: the texts share one type, so a changed order would compile and mix them
    // up.
    return {meta.Version(),     meta.BuildDate(),   meta.BuildTime(), meta.BuildType(),
            meta.BuildUserId(), meta.ProductName(), meta.PartNumber()};
}
} // namespace

ReportEnvironment_t PlatformReportEnvironment()
{
    return {MetadataFacts,
            [] { return glo::Time_t(); },
            [] { return win::OsStr(); },
            [] { return win::ProcessorStr(); },
            [] { return win::RamSizeKilobytes(); },
            [] { return win::AppLanguageId(); }};
}

const ReportEnvironment_t& ReportEnvironment()
{
    return Current();
}

void ReportEnvironment(const ReportEnvironment_t& environment)
{
    // Takes no lock, and references handed out earlier see the new answers.
    Current() = environment;
}
} // namespace err
