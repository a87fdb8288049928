/*
 * Keeps one subtype mask per directory feature type in an ordered set and answers whether a type
 * or subtype is listed. There is no mode, so an empty filter lists nothing and has returns false.
 * Single inserts merge masks, while the array constructor and the + operators keep the element
 * that came first.
 */
#include "MPL/filter/mpl_MdrFilter.h"

namespace mpl
{
namespace
{
MdrFilterElement_t MdrFilterAllOf(std::uint8_t type)
{
    return MdrFilterElement_t(type, MdrFilterElement_t::gcAllSubtypes);
}
} // namespace

MdrFilter_t::MdrFilter_t(const MdrFilterElement_t& element)
{
    insert(element);
}

MdrFilter_t::MdrFilter_t(std::uint8_t first, std::uint8_t last)
{
    // The counter is wider than 8 bits, so a last of 255 still ends the loop.
    for (unsigned type = first; type <= last; ++type)
        mElements.insert(mElements.end(), MdrFilterAllOf(static_cast<std::uint8_t>(type)));
}

MdrFilter_t::MdrFilter_t(const MdrFilterElement_t* elements, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        mElements.insert(elements[i]);
}

void MdrFilter_t::insert(const MdrFilterElement_t& element)
{
    const auto found = mElements.find(element);
    if (found == mElements.end())
    {
        mElements.insert(element);
        return;
    }
    // Set elements are const, so a changed copy replaces the old element.
    MdrFilterElement_t merged = *found;
    merged += element;
    mElements.erase(found);
    mElements.insert(merged);
}

void MdrFilter_t::insert(std::uint8_t type)
{
    insert(MdrFilterAllOf(type));
}

void MdrFilter_t::insert(std::uint8_t type, std::uint8_t subtype)
{
    insert(MdrFilterElement_t(type, subtype));
}

void MdrFilter_t::erase(const MdrFilterElement_t& element)
{
    const auto found = mElements.find(element);
    if (found == mElements.end())
        return;
    MdrFilterElement_t rest = *found;
    rest.erase(element.Subtypes());
    mElements.erase(found);
    // An element with mask 0 would still make has(type) true, so it is not put back.
    if (!rest.empty())
        mElements.insert(rest);
}

void MdrFilter_t::erase(std::uint8_t type)
{
    erase(MdrFilterAllOf(type));
}

void MdrFilter_t::erase(std::uint8_t type, std::uint8_t subtype)
{
    erase(MdrFilterElement_t(type, subtype));
}

bool MdrFilter_t::has(std::uint8_t type) const
{
    // The uint32_t zero selects the mask constructor; a bare 0 would be ambiguous with the subtype
    // one. Only the type matters for the lookup.
    return mElements.find(MdrFilterElement_t(type, std::uint32_t{0})) != mElements.end();
}

bool MdrFilter_t::has(std::uint8_t type, std::uint8_t subtype) const
{
    const auto found = mElements.find(MdrFilterElement_t(type, std::uint32_t{0}));
    return found != mElements.end() && found->has(subtype);
}

MdrFilter_t MdrFilter_t::operator+(const MdrFilter_t& other) const
{
    MdrFilter_t sum(*this);
    sum += other;
    return sum;
}

MdrFilter_t MdrFilter_t::operator+=(const MdrFilter_t& other)
{
    // The set skips types it already holds: mask 1 here and mask 2 in the other for the same type
    // stays 1, where insert would give 3.
    mElements.insert(other.begin(), other.end());
    return *this;
}
} // namespace mpl
