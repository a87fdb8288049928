#pragma once
// The parser library while it is up: constructing one starts the library with this object
// as its memory manager, destroying one stops it and frees the pools. At most one exists.

#include "XML/xml_MemoryManager.h"

namespace xml
{
class ParserLibWrapper_t : public MemoryManager_t
{
public:
    // Throws Exception_t when the library cannot start.
    ParserLibWrapper_t();
    // Errors of the library's termination are dropped.
    ~ParserLibWrapper_t() override;

    ParserLibWrapper_t(const ParserLibWrapper_t&) = delete;
    ParserLibWrapper_t& operator=(const ParserLibWrapper_t&) = delete;
};
} // namespace xml
