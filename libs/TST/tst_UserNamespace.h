#pragma once
// A user namespace of the process's own, for tests that must do as an ordinary user what only
// root may do outside it.

#include <string>

namespace tst
{
// Takes the process (with one thread) into a user namespace of its own, where the running user
// has the id inside, with a mount namespace of its own whose mounts stay private to it; false,
// with the reason in why, where that cannot be had. The namespaces are the process's own from
// the first step on, whatever fails after it.
bool EnterUserNamespace(unsigned inside, std::string& why);
} // namespace tst
