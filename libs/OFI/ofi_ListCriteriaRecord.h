#pragma once
// The stored record of one smart-list criterion read back (its layout: each criterion's header
// and docs/library.md), and a criterion bound to another library through its record.

#include "DOC/doc_Input.h"
#include "OFI/ofi_ListCriteria.h"

#include <cstdint>

namespace ofi
{
class Database_t;

// The data version from which date criteria store their kind and calendar date.
constexpr std::uint16_t gcDateLayoutVersion = 180;

// The criterion whose record follows in the input, in the layout of the input's data version,
// those bound to a library bound to this one; null when the stream failed. Throws
// ofi::UnknownListCriteria_t, naming the code or value, for one out of range (a rating outside
// gcLowestRating to gcHighestRating among them) once the whole record is read, so that the
// input stands at the next criterion; ofi::UnknownListCriteriaType_t at once for a criteria
// type it does not know, whose record's length is unknown.
ListCriteriaPtr_t ReadListCriteria(doc::Input_t& in, const Database_t& library);
// The same criterion bound to the library: its record written and read back at the current
// data version; a criterion kept unread (ListUnreadCriteria_t) is copied.
ListCriteriaPtr_t ListCriteriaFor(const ListCriteria_t& criterion, const Database_t& library);
} // namespace ofi
