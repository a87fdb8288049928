#include "OFI/ofi_ListCriteriaRecord.h"

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_TimeSpan.h"
#include "ODB/geocaches/odb_GeocacheNames.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Error.h"
#include "OFI/ofi_ListCriteriaFactories.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListGeoCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "OFI/ofi_ListUnreadCriteria.h"
#include "OFI/ofi_Stream.h"
#include "WIN/win_Encoding.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace ofi
{
namespace
{
// The refusal of a value: what it is and the value.
[[noreturn]] void Unknown(int line, const std::wstring& what)
{
    throw UnknownListCriteria_t(__FILE__, line,
                                L"Read in unknown list type from file: " + what + L".");
}

// A code read from the file, refused unless within the range.
template <class Code>
Code Checked(std::int64_t value, std::int32_t last, int line, const wchar_t* what)
{
    if (value < 0 || value > last)
        Unknown(line, std::wstring(what) + L" " + std::to_wstring(value));
    return static_cast<Code>(value);
}

Comparison_t ReadComparison(bin::istream& stream)
{
    std::int32_t comparison = 0;
    stream >> comparison;
    return stream.fail() ? eIs
                         : Checked<Comparison_t>(comparison, eIsAtLeast, __LINE__, L"comparison");
}

// A geocache rating of the criteria's range of stars, judged once its comparison is read too.
void CheckRating(float rating)
{
    if (!(std::isfinite(rating) && rating >= gcLowestRating && rating <= gcHighestRating))
        Unknown(__LINE__, L"rating " + std::to_wstring(rating));
}

} // namespace

ListCriteriaPtr_t ReadListCriteria(doc::Input_t& in, const Database_t& library)
{
    bin::istream& stream = in.Stream();
    std::uint32_t type = 0;
    stream >> type;
    if (stream.fail())
        return ListCriteriaPtr_t();
    if (type > eDateModified)
        throw UnknownListCriteriaType_t(__FILE__, __LINE__,
                                        L"Read in unknown list type from file: criteria type " +
                                            std::to_wstring(type) + L".");
    const auto criteriaType = static_cast<ListCriteriaType_t>(type);
    switch (criteriaType)
    {
    case eDateCreated:
    case eDateModified:
    {
        std::uint32_t kind = eInTheLast;
        ListCriteria_t::DateType_t date;
        if (DataVersion(in) >= gcDateLayoutVersion)
            stream >> kind >> date.mDay >> date.mMonth >> date.mYear;
        double seconds = 0;
        // Stored unsigned from the date layout on, signed before.
        std::int64_t units = 0;
        if (DataVersion(in) >= gcDateLayoutVersion)
        {
            std::uint32_t stored = 0;
            stream >> seconds >> stored;
            units = stored;
        }
        else
        {
            std::int32_t stored = 0;
            stream >> seconds >> stored;
            units = stored;
        }
        if (stream.fail())
            return ListCriteriaPtr_t();
        if (kind > eThisYear)
            Unknown(__LINE__, L"date kind " + std::to_wstring(kind));
        if (!std::isfinite(seconds))
            Unknown(__LINE__, L"span " + std::to_wstring(seconds));
        const auto unitsType = Checked<ListCriteria_t::DateUnitsType_t>(
            units, ListCriteria_t::eYears, __LINE__, L"date units");
        const auto dateKind = static_cast<ListDateCriteriaType_t>(kind);
        // The old layout knew only spans, stored as criteria type 0.
        const ListCriteriaType_t stored =
            DataVersion(in) >= gcDateLayoutVersion ? criteriaType : eDateCreated;
        if (dateKind == eOnDate || dateKind == eBeforeDate || dateKind == eAfterDate)
            return CreateListCriteriaForAbsoluteDate(stored, dateKind, library, date);
        if (dateKind == eYesterday)
            return CreateListCriteriaForYesterday(stored, dateKind, library);
        return CreateListCriteriaForRelativeDate(stored, dateKind, library, unitsType,
                                                 glo::TimeSpan_t(seconds));
    }
    case eUserDataType:
    {
        std::int32_t data = 0;
        stream >> data;
        if (stream.fail())
            return ListCriteriaPtr_t();
        return ListCriteriaPtr_t(new ListDataTypeCriteria_t(
            Checked<UserDataType_t>(data, eRasterImageryData, __LINE__, L"data type")));
    }
    case eWaypointSymbol:
    {
        odb::Symbol_t symbol = 0;
        stream >> symbol;
        const Comparison_t comparison = ReadComparison(stream);
        if (stream.fail())
            return ListCriteriaPtr_t();
        // Only "is" and "is not" are asked of a symbol.
        if (comparison != eIs && comparison != eIsNot)
            Unknown(__LINE__, L"symbol comparison " + std::to_wstring(comparison));
        return ListCriteriaPtr_t(new ListWptSymbolCriteria_t(symbol, comparison));
    }
    case eListName:
    {
        std::wstring name;
        std::int32_t resolved = -1;
        stream >> name >> resolved;
        if (stream.fail())
            return ListCriteriaPtr_t();
        return ListCriteriaPtr_t(new ListNameCriteria_t(odb::Name_t(name), library));
    }
    case eUnlisted:
        return ListCriteriaPtr_t(new ListUnlistedCriteria_t(library));
    default:
        break;
    }
    // The geocache criteria: a value, then a comparison.
    std::int32_t value = 0;
    float rating = 0;
    const bool rated = criteriaType == eGeocacheTerrain || criteriaType == eGeocacheDifficulty ||
                       criteriaType == eGeocacheAwesomeness;
    if (rated)
        stream >> rating;
    else
        stream >> value;
    const Comparison_t comparison = ReadComparison(stream);
    if (stream.fail())
        return ListCriteriaPtr_t();
    StatusType_t status = eFound;
    odb::GeocacheSize_t size = odb::SizeNotChosen;
    odb::GeocacheType_t geocache = odb::TypeWherigo;
    if (rated)
        CheckRating(rating);
    else if (criteriaType == eGeocacheStatus)
        status = Checked<StatusType_t>(value, eUnattempted, __LINE__, L"geocache status");
    else if (criteriaType == eGeocacheSize)
        size = Checked<odb::GeocacheSize_t>(value, odb::SizeOther, __LINE__, L"geocache size");
    else if (criteriaType == eGeocacheType)
        geocache = Checked<odb::GeocacheType_t>(value, odb::TypeWebcam, __LINE__, L"geocache type");
    return CreateListCriteriaForGeocache(criteriaType, library, status, comparison, geocache,
                                         rating, size, rating, rating);
}

ListCriteriaPtr_t ListCriteriaFor(const ListCriteria_t& criterion, const Database_t& library)
{
    // A criterion kept unread is bound to no library, and its record reads as refused.
    if (const auto* kept = dynamic_cast<const ListUnreadCriteria_t*>(&criterion))
        return ListCriteriaPtr_t(new ListUnreadCriteria_t(kept->Record(), kept->RecordCount()));
    // Texts in the encoding the list data file keeps them in.
    bin::stringstream record;
    record.encodingp(win::Utf8Encoding());
    {
        doc::Output_t out(record, GetListInfo(), L"");
        criterion.Write(out);
    }
    record.encodingg(win::Utf8Encoding());
    doc::Input_t in(record, GetListInfo(), L"");
    return ReadListCriteria(in, library);
}
} // namespace ofi
