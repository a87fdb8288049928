#pragma once
// Script alerts and the feedback mail: other ways to report a problem, which the wizard does
// not use. The alerts write "ErrorReport.xml" and hand the report to the application's
// report script (glo::sendErrorReport), which Kelvane does not ship.

#include "ERR/err_ClientError.h"

#include "GLO/glo_Exception.h"

#include <string>

namespace err
{
// Makes the report file empty and runs the script with the additional text, the reason and
// the call stack; when the data folder cannot be made, runs it with an empty text. Never
// throws.
void DisplayErrorAlert(const glo::Exception_t& exception, const std::wstring& additional);
// Writes the record into the report file and runs the script with its place; when the file
// cannot be written, runs it with an empty text. Never throws.
void DisplayErrorAlert(const ClientError_t& record);

// Opens a new message to the address in the user's mail program, with the product, version
// and installed map products. The address is not logged.
bool SendIssueMail(const std::wstring& address);
} // namespace err
