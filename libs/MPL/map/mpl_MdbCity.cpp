/*
 * Carries a city search from typed text to a displayable name. The criteria's element count and
 * mode go into the engine record, and ProduceResult later lifts the city index out of that record
 * into a found city, which asks the map for its label only when a name is wanted. The record
 * points at the point block beside it in the same object, so construction, copying and assignment
 * each set that pointer again.
 */
#include "MPL/map/mpl_MdbCity.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/map/mpl_Map.h"

#include "GLO/glo_Case.h"
#include "GLO/glo_String.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/tile/mdb_Csc.h"

namespace mpl
{
namespace
{
constexpr std::uint32_t gcMdbCityNoLabel = 0xFFFFFFFF;
} // namespace

MdbCityCriteria_t::MdbCityCriteria_t(const std::wstring& text, const win::StringEncoding_t& locale,
                                     const win::StringEncoding_t& encoding, SearchType_t mode)
    : mText(glo::string(glo::toupperstr(text, locale), encoding)), mEncoding(encoding), mMode(mode)
{
}

void MdbCityCriteria_t::Name(const std::wstring& text)
{
    mText = glo::string(text, mEncoding);
}

std::wstring FoundMdbCity_t::Name(const Map_t& map, unsigned flags) const
{
    MDB_ucity_type info{};
    // The index is the key of the lookup; the engine fills in the rest, the label included.
    info.city = mCity;
    MdbAssert(MDB_get_city_info(&map.WorkArea(), &info, true), __FILE__, __LINE__, MdbStrict,
              map.Id(), "MDB_get_city_info");
    // A city without a label is an ordinary outcome, so the marker value never reaches GetLabel.
    if (info.label == gcMdbCityNoLabel)
        return {};
    return map.GetLabel(info.label, flags);
}

std::wstring FoundMdbCity_t::DisplayName(const Map_t& map) const
{
    return Name(map, Map_t::gcLabelTitleCase);
}

MdbCitySearch_t::MdbCitySearch_t() : mPoint{}
{
    mRecord.Get().point = &mPoint;
}

MdbCitySearch_t::MdbCitySearch_t(const MdbCitySearch_t& other)
    : mRecord(other.mRecord), mPoint(other.mPoint)
{
    // A pointer copied with the record would lead into other's point block, which may change or
    // end before this object does.
    mRecord.Get().point = &mPoint;
}

MdbCitySearch_t& MdbCitySearch_t::operator=(const MdbCitySearch_t& other)
{
    if (this != &other)
    {
        mRecord = other.mRecord;
        mPoint = other.mPoint;
        mRecord.Get().point = &mPoint;
    }
    return *this;
}

void MdbCitySearch_t::AcceptCriteria(const MdbCityCriteria_t& criteria, MDB_srt_wa_tag_type& sort)
{
    MDB_city_sws_type& record = mRecord.Get();
    // Counted in the collation elements of sort, which need not equal the bytes of the text. The
    // text itself is not stored here.
    record.typed = static_cast<std::uint8_t>(MDB_chr_coll_elem_cnt(&sort, criteria.Text().c_str()));
    record.match_flags = criteria.Mode();
}

void MdbCitySearch_t::ProduceResult(FoundMdbCity_t*& found)
{
    const FoundMdbCity_t result(mRecord.Get().index);
    // A new object belongs to the caller; an existing one is overwritten in place, so pointers to
    // it stay good.
    if (found == nullptr)
        found = new FoundMdbCity_t(result);
    else
        *found = result;
}

std::string MdbCitySearch_t::Label() const
{
    return std::string(mRecord.Text(), mRecord.TextLength());
}
} // namespace mpl
