#pragma once
// The fatal-error dialog: turns an error into a record and hands it to a controller on the
// main thread. Reporting never throws: a record that cannot be built shows nothing.

#include "ERR/err_ClientError.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_NonCopyable.h"

#include <cstdint>
#include <exception>
#include <string>

namespace err
{
class FatalDialog_t;

// What shows a fatal error; called on the main thread.
class FatalDialogControllerIntf_t
{
public:
    virtual ~FatalDialogControllerIntf_t() = default;
    virtual void reportFatalError(FatalDialog_t& dialog) = 0;
};

class FatalDialogIntf_t
{
public:
    virtual ~FatalDialogIntf_t() = default;
    // The further text is not used.
    virtual void Display(const char* file, std::uint16_t line, const std::wstring& text,
                         const std::string& subId, const std::wstring& further) = 0;
};

class FatalDialog_t : public FatalDialogIntf_t, private glo::NonCopyable_t
{
public:
    // The controller must outlive the dialog.
    explicit FatalDialog_t(FatalDialogControllerIntf_t& controller);

    // Sets the record and waits, from any thread, until the controller has handled it on the
    // main thread. Throws when the record cannot be built.
    void Display(const char* file, std::uint16_t line, const std::wstring& text,
                 const std::string& subId, const std::wstring& further) override;

    // Its file, line, reason and sub-id.
    void ReportException(const glo::Exception_t& exception) noexcept;
    // The given place and the message, read in the code page of narrow exception texts.
    void ReportException(const char* file, std::uint16_t line,
                         const std::exception& exception) noexcept;

    // Empty until the first Display.
    const ClientError_t& Record() const { return mRecord; }

private:
    FatalDialogControllerIntf_t& mController;
    ClientError_t mRecord;
};
} // namespace err
