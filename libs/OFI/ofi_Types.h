#pragma once
// The name tables of the smart-list dialog's menus and of the criteria's display texts. Each
// table is built at its first call, safely against concurrent first calls, and kept for the
// life of the process: its localized texts are those of that moment. The texts are resource
// strings of the string table "OFI", keyed by their English text.

#include "OFI/ofi_ListCriteria.h"

#include <map>
#include <string>
#include <utility>

namespace ofi
{
// The localized text of the key in the string table "OFI".
std::wstring LocalizedText(const std::wstring& key);
// The text title-cased as map labels are (mpl::TitleCase in the system encoding): every
// word of a lower-case text capitalised.
std::wstring TitleCased(std::wstring text);

// (singular, plural) per data type; data type 5 has no entry.
const std::map<UserDataType_t, std::pair<std::wstring, std::wstring>>& UserDataTypeNames();
// The six comparisons.
const std::map<Comparison_t, std::wstring>& ComparisonNames();
// "is" and "is not", for the criteria that compare by equality.
const std::map<Comparison_t, std::wstring>& SimpleComparisonNames();
const std::map<StatusType_t, std::wstring>& GeocacheStatusTypeNames();

// Each throws glo::OutOfRange_t (empty reason) for a key outside its table.
const std::pair<std::wstring, std::wstring>& LookupStringsForDataType(const UserDataType_t& type);
const std::wstring& StringForComparisonType(const Comparison_t& comparison);
const std::wstring& StringsForGeocacheStatus(const StatusType_t& status);
} // namespace ofi
