#pragma once
// The map product catalogue's exceptions. Errors in product data (product files, card
// product records, family descriptions) are BadProductInstallation_t with a fixed English
// text; the product directory fills in the product's name and folder before passing one on.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace tdb
{
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& text, bool withCallStack);
};

class BadProductInstallation_t : public Exception_t
{
public:
    // Never captures a call stack.
    BadProductInstallation_t(const char* file, std::uint16_t line, const std::wstring& productName,
                             const std::wstring& text, const std::wstring& productFolder);

    const std::wstring& ProductName() const { return mProductName; }
    const std::wstring& ProductFolder() const { return mProductFolder; }
    void ProductName(const std::wstring& name) { mProductName = name; }
    void ProductFolder(const std::wstring& folder) { mProductFolder = folder; }

private:
    std::wstring mProductName;
    std::wstring mProductFolder;
};

// No map product is installed at all; empty text.
class NoProductsInstalled_t : public Exception_t
{
public:
    NoProductsInstalled_t(const char* file, std::uint16_t line);
};

// A product selection asked for its product before one was chosen; empty text, with the call
// stack.
class NoProductSelected_t : public Exception_t
{
public:
    NoProductSelected_t(const char* file, std::uint16_t line);
};
} // namespace tdb
