#pragma once
// The catalogue's own texts, from the string table "TDB": each is looked up on its first use
// and kept for the life of the process.

#include <string>

namespace tdb
{
class Strings_t
{
public:
    // The name of the worldwide base map.
    std::wstring BaseMapString();
    // The name of the no-map product and of an empty family.
    std::wstring NoMapString();
    std::wstring NoProductPrintingString();
    std::wstring ReducedWindowForPrintingString();
    std::wstring ReducedWindowForDetailViewingString();

private:
    std::wstring mBaseMap;
    std::wstring mNoMap;
    std::wstring mNoProductPrinting;
    std::wstring mReducedWindowForPrinting;
    std::wstring mReducedWindowForDetailViewing;
};

// Made on the first call; the texts are filled from one thread at a time.
Strings_t& Strings();
} // namespace tdb
