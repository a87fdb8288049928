#pragma once
// The last resort of the product directory: a broken map installation is shown to the user,
// who may have the bundle shown in the file manager, and the program ends with status 1.
// The catalogue shows no window itself: the application installs a handler at start-up.

#include <string>

namespace tdb
{
class BadProductInstallation_t;

// The texts of the alert, localized from the string table "TDB_linux".
struct BadProductAlert_t
{
    // "Bad map installation".
    std::wstring mMessage;
    // The product named by the exception.
    std::wstring mInformativeText;
    // "Show in File Manager".
    std::wstring mRevealButton;
};

class BadProductHandlerIntf_t
{
public:
    virtual ~BadProductHandlerIntf_t() = default;
    // Shows the alert until the user answers; true when the reveal button was chosen.
    virtual bool Alert(const BadProductAlert_t& alert) = 0;
    // Shows the folder holding the item with the item selected.
    virtual void Reveal(const std::wstring& item) = 0;
    // Opens the folder.
    virtual void OpenFolder(const std::wstring& folder) = 0;
    // Ends the program with the status.
    virtual void Exit(int status) = 0;
};

// The handler stays the caller's; nullptr restores the default, which only logs the
// exception and ends the program.
void InstallBadProductHandler(BadProductHandlerIntf_t* handler);

// Shows the alert through the installed handler. When the user asks to see the bundle: the
// first folder below the user's maps folder (win::UsersAppSupportPath(L"Maps")) on the
// exception's folder path is revealed; a path outside it reveals its parent folder, the
// nearest one whose own parent exists; without a path the maps folder is opened. Then
// ends the program with status 1.
[[noreturn]] void HandleBadProduct(const BadProductInstallation_t& e);
} // namespace tdb
