#pragma once
// Receives the parser's and serializer's errors: warnings are ignored; an error or fatal
// error is recorded with its place and stops the work.

#include <xercesc/dom/DOMErrorHandler.hpp>

#include <string>

namespace xml
{
class DomErrorHandler_t : public xercesc::DOMErrorHandler
{
public:
    bool handleError(const xercesc::DOMError& error) override;

    bool ErrorSeen() const { return mErrorSeen; }
    // "Error: " or "Fatal Error: ", then "\nFile Path: <file>, line: <n>, char: <n>" and
    // "\nMessage: <text>" where known. The last error recorded.
    const std::wstring& Message() const { return mMessage; }
    // Forgets the error before new work.
    void Clear();

private:
    bool mErrorSeen = false;
    std::wstring mMessage;
};
} // namespace xml
