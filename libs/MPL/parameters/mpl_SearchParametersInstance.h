#pragma once
// The process's one set of search parameters, made on the first call of
// MdbSearchParameters() from the land table, or from the marine table when the application
// chose it before that call. Any thread may make the first call: callers that arrive while
// it is being made wait for it and share the one instance, which lives until process exit.

#include "MPL/parameters/mpl_SearchParameters.h"

namespace mpl
{
MdbSearchParameters_t& MdbSearchParameters();
// Chooses the marine table for the instance not made yet; an instance already made stays.
void AppUsesMarineSearchParameters();
// True once AppUsesMarineSearchParameters has been called.
bool DoesAppUseMarineSearchParameters();
} // namespace mpl
