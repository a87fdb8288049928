#pragma once
// The route profiles at start-up: the one profile manager over the application's settings,
// installed for the route records, GPX documents and devices (docs/profiles.md).

namespace app
{
// Makes the manager on the first call and installs it; later calls install the same one.
// Call on the main thread, which owns the manager, before other threads ask for profiles.
void InstallRouteProfiles();
} // namespace app
