#pragma once
// The interface objects of the self-update controller, built in code: the offer, the
// progress sheet and the more-information window as dialogs of a parent window. Widgets
// carry object names (the outlet names without "m") so tests can find them.

#include "UPD/linux/autoupdate/upd_AutoUpdateController.h"

class QWidget;

namespace upd
{
class AutoUpdateWindows_t
{
public:
    // The dialogs are children of the parent and deleted with it.
    explicit AutoUpdateWindows_t(QWidget* parent);

    const AutoUpdateOutlets_t& Outlets() const { return mOutlets; }

private:
    AutoUpdateOutlets_t mOutlets;
};
} // namespace upd
