#pragma once
// The exceptions of the XML runtime. No exception of the parser library leaves the runtime:
// each is converted into one of these (xml_ExceptionConverters.h).

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <string>

namespace xml
{
// Any failure of the XML runtime.
class Exception_t : public glo::Exception_t
{
public:
    Exception_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// A document that is not well formed or not valid against its schema; the reason carries
// the error's file, line, column and message.
class ParseException_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};

// A DOM failure of the parser library, with the library's code.
class DomException_t : public Exception_t
{
public:
    DomException_t(const char* file, std::uint16_t line, const std::wstring& reason,
                   std::int16_t code);
    std::int32_t Code() const { return mCode; }

private:
    std::int32_t mCode;
};

// A load-and-save failure of the parser library.
class DomLSException_t : public DomException_t
{
public:
    using DomException_t::DomException_t;
};

class SaxException_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};

// The parser library reached the memory cap (xml_MemoryManager.h) while parsing.
class OutOfMemory_t : public Exception_t
{
public:
    using Exception_t::Exception_t;
};
} // namespace xml
