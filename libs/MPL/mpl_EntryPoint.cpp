/*
 * Puts the house number behind the street by cutting the text at the given lengths and joining the
 * pieces again.
 */
#include "MPL/mpl_EntryPoint.h"

namespace mpl
{
std::string NumberAfterStreet(const std::string& text, std::size_t numberLength,
                              std::size_t streetLength)
{
    if (numberLength == 0 || streetLength == 0 || numberLength >= text.size())
        return text;
    const std::string number = text.substr(0, numberLength);
    const std::string street = text.substr(numberLength + 1, streetLength);
    // Uses the street as cut, not streetLength. For "12 High St Bath" with lengths 2 and 7 the
    // rest starts at 11, giving "High St 12 Bath".
    const std::size_t restAt = numberLength + 1 + street.size() + 1;
    std::string reordered = street + " " + number;
    if (restAt < text.size())
        reordered += " " + text.substr(restAt);
    // Keep the length of the text the engine built.
    reordered.resize(text.size(), ' ');
    return reordered;
}
} // namespace mpl
