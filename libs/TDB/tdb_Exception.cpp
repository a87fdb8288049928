/*
 * Passes place and text up to glo::Exception_t and fixes for each error whether a call stack is
 * wanted: a selection used too early asks for one, while product data errors and an empty
 * catalogue do not.
 */
#include "TDB/tdb_Exception.h"

namespace tdb
{
Exception_t::Exception_t(const char* file, std::uint16_t line, const std::wstring& text,
                         bool withCallStack)
    : glo::Exception_t(file, line, text, std::string(), withCallStack)
{
}

// Name, text and folder are all wide strings, so a swapped pair still compiles.
BadProductInstallation_t::BadProductInstallation_t(const char* file, std::uint16_t line,
                                                   const std::wstring& productName,
                                                   const std::wstring& text,
                                                   const std::wstring& productFolder)
    : Exception_t(file, line, text, false), mProductName(productName), mProductFolder(productFolder)
{
}

NoProductsInstalled_t::NoProductsInstalled_t(const char* file, std::uint16_t line)
    : Exception_t(file, line, std::wstring(), false)
{
}

NoProductSelected_t::NoProductSelected_t(const char* file, std::uint16_t line)
    : Exception_t(file, line, std::wstring(), true)
{
}
} // namespace tdb
