/*
 * Passes calls for map image work on to functions that another layer installs in one shared table.
 * Each call takes its own copy of the table under the lock, checks that its entry is filled and
 * then runs it with the lock released. Installation must therefore come before the first call.
 */
#include "ODX/odx_MapImageServices.h"

#include "GLO/glo_Exception.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"

#include <mutex>
#include <utility>

namespace odx
{
namespace
{
std::mutex gServicesLock;
MapImageServices_t gServices;

// Returns a copy, so a long image build does not hold the lock and a table installed meanwhile
// does not disturb a call already running.
MapImageServices_t Services()
{
    const std::lock_guard<std::mutex> hold(gServicesLock);
    return gServices;
}

template <class Function_t> const Function_t& Installed(const Function_t& entry, const char* name)
{
    // An empty std::function would otherwise throw std::bad_function_call, which does not say
    // which service is missing.
    if (!entry)
        throw glo::Exception_t(__FILE__, __LINE__,
                               std::string("The map image builder has not installed ") + name, "",
                               false);
    return entry;
}
} // namespace

MapImageServices_t InstallMapImageServices(MapImageServices_t services)
{
    const std::lock_guard<std::mutex> hold(gServicesLock);
    return std::exchange(gServices, std::move(services));
}

void AddMapsInProductToDb(const tdb::Product_t& product, odb::Database_t& mapSet)
{
    // The copied table is a temporary that lives to the end of the full expression, so the
    // reference Installed returns stays valid during the call. Storing that reference for a later
    // statement would leave it dangling.
    Installed(Services().AddMapsInProductToDb, "AddMapsInProductToDb")(product, mapSet);
}

void AddMapsInPartialProductToDb(const tdb::Product_t& product,
                                 const std::set<std::uint32_t>& regionIds, odb::Database_t& mapSet)
{
    Installed(Services().AddMapsInPartialProductToDb,
              "AddMapsInPartialProductToDb")(product, regionIds, mapSet);
}

bool SplitNMapDatabase(const odb::Database_t& mapSet, const std::vector<std::uint64_t>& capacities,
                       std::vector<SplitImage_t>& images)
{
    return Installed(Services().SplitNMapDatabase, "SplitNMapDatabase")(mapSet, capacities, images);
}

std::uint64_t AdditionalFilesSizeEstimate(const odb::Database_t& mapSet, Device_t& device)
{
    return Installed(Services().AdditionalFilesSizeEstimate, "AdditionalFilesSizeEstimate")(mapSet,
                                                                                            device);
}

void CreateMapImage(tui::MessageBoxIntf_t& box, XferProgress_t& progress,
                    const thr::CancelRequested_t& cancel, const std::wstring& imagePath,
                    const odb::Database_t& mapSet, const std::wstring& deviceName,
                    const glo::Optional_t<std::uint64_t>& availableSpace,
                    const glo::Optional_t<std::wstring>& partNumber, bool includeDem,
                    bool useEntireDisk, bool leaveOutRouting)
{
    // Holds the progress by reference, so the builder must not keep this function after the call
    // returns.
    const MapImagePhaseChanged_t phases = [&progress](thr::TransferPhase_t phase)
    { progress.Phase(phase, 0); };
    Installed(Services().CreateMapImage, "CreateMapImage")(
        box, progress, cancel, phases, imagePath, mapSet, deviceName, availableSpace, partNumber,
        includeDem, useEntireDisk, leaveOutRouting);
}
} // namespace odx
