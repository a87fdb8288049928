#pragma once
// The parser library while it is up: constructing one starts the library with this object
// as its memory manager, destroying one stops it and frees the pools. At most one exists.
// It holds the shared schema grammars, which go before the library stops.

#include "XML/xml_GrammarPools.h"
#include "XML/xml_MemoryManager.h"

#include <memory>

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

    GrammarPools_t& GrammarPools() { return *mGrammarPools; }

private:
    std::unique_ptr<GrammarPools_t> mGrammarPools;
};
} // namespace xml
