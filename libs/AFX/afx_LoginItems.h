#pragma once
// Whether the running program opens when the user logs in. A login item is the desktop entry
// $XDG_CONFIG_HOME/autostart/<application id>.desktop (~/.config when the variable is unset);
// it counts when its Exec names this program (/proc/self/exe) and it is not marked Hidden.

#include <string>

namespace afx
{
class AFX_LoginItems
{
public:
    AFX_LoginItems() = delete;

    // The entry exists, names this program and is not hidden; false when it cannot be read.
    static bool isOpenAtLogin();
    // Writes the entry for this program whole (temporary file, then rename), replacing one
    // that names another program; false on any failure.
    static bool addApplication();
    // Removes the entry when it names this program; false when there is none, it names
    // another program (it stays) or it cannot be removed.
    static bool removeApplication();
};

namespace detail
{
// The Exec value of a desktop entry that starts the program at the path (quoted where the
// path needs it, "%" doubled, escaped as a desktop-entry string).
std::string DesktopExecValue(const std::string& program);
// The program that an Exec value as written in the file starts (its first argument,
// unescaped and unquoted); empty for none.
std::string DesktopExecProgram(const std::string& value);
} // namespace detail
} // namespace afx
