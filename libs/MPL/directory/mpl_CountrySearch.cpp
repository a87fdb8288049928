#include "MPL/directory/mpl_CountrySearch.h"

#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/labels/mpl_NameCompare.h"
#include "MPL/labels/mpl_TitleCase.h"

#include "GLO/glo_Case.h"
#include "WIN/win_ResourceString.h"

#include <vector>

namespace mpl
{
namespace
{
std::wstring AreaNameTitled(std::wstring text, const MapDirectory_t& directory)
{
    TitleCase(text, directory.Locale());
    return text;
}

std::wstring AreaNameBoth(const std::wstring& first, const std::wstring& second)
{
    const win::WResourceString_t format(win::ResourceId_t(L"%1$@ (%2$@)", L"MPL"), __FILE__,
                                        __LINE__);
    return format.Replace(std::vector<std::wstring>{first, second}, __FILE__, __LINE__);
}

template <class Record, class Criteria> void AreaNameAccept(Record& record, const Criteria& c)
{
    record.text = c.Text();
    record.mode = static_cast<std::int32_t>(c.Mode());
    record.name_kinds = c.NameKinds();
}

template <class Found, class Record> void AreaNameProduce(Found*& found, const Record& record)
{
    if (found == nullptr)
        found = new Found();
    static_cast<FoundAreaName_t&>(*found) = FoundAreaName_t(
        record.found_name, record.found_label, record.found_record, record.found_abbreviation);
}
} // namespace

AreaNameCriteria_t::AreaNameCriteria_t(const std::wstring& text,
                                       const win::StringEncoding_t& locale, unsigned nameKinds,
                                       SearchType_t mode)
    : mText(glo::toupperstr(text, locale)), mNameKinds(nameKinds), mMode(mode)
{
}

std::wstring FoundAreaName_t::Name(const MapDirectory_t& directory, unsigned flags) const
{
    if (!mAbbreviation && (flags & MapDirectory_t::gcLabelTitleCase))
        return AreaNameTitled(mName, directory);
    return mName;
}

std::wstring FoundAreaName_t::DisplayName(const MapDirectory_t& directory) const
{
    const WNameEqual_t equal(directory.SortWorkArea(), directory.Encoding());
    if (mAbbreviation)
    {
        const std::wstring full = directory.GetLabel(mLabel, 0);
        if (!full.empty() && !equal(full, mName))
            return AreaNameBoth(mName, AreaNameTitled(full, directory));
        return mName;
    }
    const std::wstring titled = AreaNameTitled(mName, directory);
    const std::wstring abbreviation =
        directory.GetLabel(mLabel, MapDirectory_t::gcLabelAbbreviation);
    if (!abbreviation.empty() && !equal(abbreviation, mName))
        return AreaNameBoth(titled, abbreviation);
    return titled;
}

void CountrySearch_t::AcceptCriteria(const CountryCriteria_t& criteria)
{
    AreaNameAccept(mRecord, criteria);
}

void CountrySearch_t::ProduceResult(FoundCountry_t*& found)
{
    AreaNameProduce(found, mRecord);
}

void StateSearch_t::AcceptCriteria(const StateCriteria_t& criteria)
{
    AreaNameAccept(mRecord, criteria);
}

void StateSearch_t::ProduceResult(FoundState_t*& found)
{
    AreaNameProduce(found, mRecord);
}
} // namespace mpl
