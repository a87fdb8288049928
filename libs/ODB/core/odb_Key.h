#pragma once
// The base of every table key, and the two exceptions of the tables' key checks.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace odb
{
class Key_t
{
public:
    Key_t() = default;
    Key_t(const Key_t&) = default;
    Key_t& operator=(const Key_t&) = default;
    virtual ~Key_t() = default;

    // The key's display name.
    virtual std::wstring Name() const = 0;
    // The key labelled for messages: "Waypoint: " and the name, ...
    virtual std::wstring String() const = 0;
};

// A key to insert, or the new key of a key change, is taken.
class KeyExists_t : public glo::Exception_t
{
public:
    // "<key's String()> already exists."
    KeyExists_t(const Key_t& key, const char* file, std::uint16_t line);
    // "key already exists.", for the tables keyed by numbers.
    KeyExists_t(const long long& key, const char* file, std::uint16_t line);
};

// A key to update, change or look up is missing.
class KeyNotFound_t : public glo::Exception_t
{
public:
    // "<text> does not exist."; callers pass the key's String().
    KeyNotFound_t(const std::wstring& text, const char* file, std::uint16_t line);
};
} // namespace odb
