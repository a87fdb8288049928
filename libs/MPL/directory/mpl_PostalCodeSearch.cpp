#include "MPL/directory/mpl_PostalCodeSearch.h"

#include "MPL/directory/mpl_MapDirectory.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"

namespace mpl
{
PostalCodeCriteria_t::PostalCodeCriteria_t(const std::wstring& text,
                                           const win::StringEncoding_t& locale,
                                           const win::StringEncoding_t& encoding,
                                           const std::set<unsigned>& maps, SearchType_t mode)
    : mText(glo::string(glo::toupperstr(text, locale), encoding)), mEncoding(encoding),
      mMaps(maps.begin(), maps.end()), mMode(mode)
{
}

void PostalCodeCriteria_t::Name(const std::wstring& text)
{
    mText = glo::string(text, mEncoding);
}

std::wstring PostalCodeLabel(const MapDirectory_t& directory, std::uint32_t stringOffset)
{
    if (stringOffset == gcMdrNone)
        return {};
    return directory.GetLabel(stringOffset, 0);
}

void PostalCodeSearch_t::ProduceResult(FoundPostalCode_t*& found)
{
    const MDB_mdr_pcode_sws_type& record = mRecord.Get();
    const FoundPostalCode_t result(static_cast<std::uint32_t>(record.run_length),
                                   static_cast<std::uint32_t>(record.rnum), record.pcode);
    if (found == nullptr)
        found = new FoundPostalCode_t(result);
    else
        *found = result;
}
} // namespace mpl
