#pragma once
// The user signed in to the connected services, as the connected-services library knows it.
// That library stands above this one, so it hands the user down through a hook that it
// installs at start-up; tests install one of their own. Without a hook nobody is signed in.
//
// A local convenience for the interface only: the account manager counts a stored account as
// signed in before the service has confirmed it, so no right may depend on this answer; the
// service decides on every request.

#include "GLO/glo_Optional.h"

#include <string>

namespace adv
{
// The signed-in user's name; unknown while nobody is signed in or the name is not known.
using SignedInUserHook_t = glo::Optional_t<std::wstring> (*)();

// Installs the hook (null removes it) and returns the one it replaces.
SignedInUserHook_t SetSignedInUserHook(SignedInUserHook_t hook);

// The user name of the installed hook; unknown without a hook.
glo::Optional_t<std::wstring> SignedInUserName();
} // namespace adv
