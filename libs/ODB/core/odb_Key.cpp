/*
 * Composes the messages of the key exceptions and passes the place of the throw to the base.
 */
#include "ODB/core/odb_Key.h"

namespace odb
{
KeyExists_t::KeyExists_t(const Key_t& key, const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, key.String() + L" already exists.", std::string(), false)
{
}

// The number is left out of the text, so the message is the same for every key.
KeyExists_t::KeyExists_t(const long long&, const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, std::wstring(L"key already exists."), std::string(), false)
{
}

KeyNotFound_t::KeyNotFound_t(const std::wstring& text, const char* file, std::uint16_t line)
    : glo::Exception_t(file, line, text + L" does not exist.", std::string(), false)
{
}
} // namespace odb
