#pragma once
// Hands the user signed in through the login manager (ocs::LoginManager()) down to the
// adventure library, which stands below this one and asks through its hook
// (adv::SetSignedInUserHook). Install once at start-up, on the main thread; the hook is asked
// from the main thread only, as the login manager requires.

namespace ocs
{
void InstallSignedInUserHook();
} // namespace ocs
