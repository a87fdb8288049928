#include "app_Display.h"

#include <cstdlib>

namespace app
{
namespace
{
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
} // namespace

bool HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

const char* NoDisplayMessage()
{
    return "Kelvane needs a graphical desktop: neither DISPLAY nor WAYLAND_DISPLAY is set. "
           "Start it from a desktop session.";
}
} // namespace app
