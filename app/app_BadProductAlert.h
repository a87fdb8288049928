#pragma once
// The application's side of a broken map installation: the catalogue's alert as a message
// box, the bundle shown in the file manager, and the end of the program.

#include "TDB/linux/tdb_BadProduct.h"

#include <memory>
#include <string>

class QMessageBox;
class QPushButton;
class QWidget;

namespace app
{
class BadProductAlert_t : public tdb::BadProductHandlerIntf_t
{
public:
    // Runs the box modally.
    bool Alert(const tdb::BadProductAlert_t& alert) override;
    // Asks the file manager over D-Bus (org.freedesktop.FileManager1.ShowItems) to show the
    // item selected; when none answers, opens the item's folder through the desktop.
    void Reveal(const std::wstring& item) override;
    // Through the desktop.
    void OpenFolder(const std::wstring& folder) override;
    void Exit(int status) override;
};

// The box "Bad map installation" with OK (the default) and the reveal button, not shown.
std::unique_ptr<QMessageBox> MakeBadProductBox(const tdb::BadProductAlert_t& alert,
                                               QPushButton*& revealButton,
                                               QWidget* parent = nullptr);

// Installs one BadProductAlert_t for the life of the program.
void InstallBadProductAlert();
} // namespace app
