#pragma once
// The XML runtime's out-of-memory failures as exceptions of the GPX documents. At its memory
// cap the parser library throws an exception that is no std::exception; it must not leave
// the GPX library.

#include "XML/xml_Exception.h"

#include <xercesc/util/OutOfMemoryException.hpp>

#include <string>

namespace gpxex
{
inline constexpr wchar_t gcOutOfMemoryMessage[] =
    L"The XML runtime ran out of memory: the document is too large.";

// The work's result; the runtime's out-of-memory failures (its own and the parser library's)
// become Error_t with gcOutOfMemoryMessage. Everything else passes as it is.
template <class Error_t, class Work_t> decltype(auto) GuardMemory(Work_t&& work)
{
    try
    {
        return work();
    }
    catch (const xercesc::OutOfMemoryException&)
    {
        throw Error_t(__FILE__, __LINE__, gcOutOfMemoryMessage);
    }
    catch (const xml::OutOfMemory_t&)
    {
        throw Error_t(__FILE__, __LINE__, gcOutOfMemoryMessage);
    }
}
} // namespace gpxex
