#pragma once
// The modal questions, notices and choosers of the wizard, behind one interface so that the
// tests answer them without a modal loop.

#include <optional>
#include <string>
#include <vector>

namespace app
{
class DialogsIntf_t
{
public:
    virtual ~DialogsIntf_t() = default;

    // A notice with an OK button.
    virtual void Tell(const std::wstring& text) = 0;
    // An alert with a message, an informative text and up to three buttons (the first the
    // default); the position of the pressed button.
    virtual int Alert(const std::wstring& message, const std::wstring& informative,
                      const std::vector<std::wstring>& buttons) = 0;
    // A folder, or none when the panel was cancelled; new folders may be made in it.
    virtual std::optional<std::wstring> ChooseFolder(const std::wstring& title,
                                                     const std::wstring& start) = 0;
    // One folder, or one file of the types "csv" and "gpx"; none when cancelled.
    virtual std::optional<std::wstring> ChooseSource(const std::wstring& title,
                                                     const std::wstring& start) = 0;
};

// On Qt Widgets: gui::Tell and gui::Ask for the boxes, non-native file dialogs.
class QtDialogs_t : public DialogsIntf_t
{
public:
    void Tell(const std::wstring& text) override;
    int Alert(const std::wstring& message, const std::wstring& informative,
              const std::vector<std::wstring>& buttons) override;
    std::optional<std::wstring> ChooseFolder(const std::wstring& title,
                                             const std::wstring& start) override;
    std::optional<std::wstring> ChooseSource(const std::wstring& title,
                                             const std::wstring& start) override;
};
} // namespace app
