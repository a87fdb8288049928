#include "OCS/ocs_SignedInUser.h"

#include "ADV/adv_SignedInUser.h"
#include "GLO/glo_Optional.h"
#include "OCS/ocs_LoginManager.h"

#include <string>

namespace ocs
{
namespace
{
glo::Optional_t<std::wstring> SignedInUserName()
{
    const LoginManager_t& manager = LoginManager();
    return manager.IsLoggedIn() ? manager.Username() : glo::Optional_t<std::wstring>();
}
} // namespace

void InstallSignedInUserHook()
{
    adv::SetSignedInUserHook(&SignedInUserName);
}
} // namespace ocs
