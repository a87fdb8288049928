// Address texts in the map's format, and the map's states and countries.
#include "MPL/map/mpl_Map.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/labels/mpl_TitleCase.h"

#include "GLO/glo_String.h"
#include "UNT/MDB/tile/mdb_AddressNumber.h"

namespace mpl
{
namespace
{
// Builds address lines from a house number and a street, and reads the label texts of states,
// countries, cities and postal codes. The order of the parts comes from bits in the map's info
// flags, so one map can differ from another. The state and country lookups share one record query
// that differs only in its kind value. Both LocationInfo forms end in PlaceTexts, which turns a
// city index and a postal code index into texts.
constexpr std::uint32_t gcAddressNumberAfterStreet = 0x1000;
constexpr std::uint32_t gcAddressPostalCodeFirst = 0x2000;
constexpr std::uint32_t gcAddressNumberSize = 20;
constexpr std::uint8_t gcAddressStateKind = 2;
constexpr std::uint8_t gcAddressCountryKind = 3;
constexpr unsigned gcAddressAbbreviation = 128;
} // namespace

// Joins the two parts with one space: number text 12 and "Main St" give "12 Main St", or "Main St
// 12" when the flag bit is set. Neither part is tested for being empty, so the space is there even
// then.
std::wstring Map_t::MakeAddress(int number, unsigned char format, const std::wstring& street) const
{
    // Zero-filled, so the text is empty rather than undefined if the builder writes nothing.
    char text[gcAddressNumberSize] = {};
    MDB_bld_adr_nmbr_str(text, gcAddressNumberSize, number, format);
    const std::wstring numberText = glo::wstring(std::string(text), Encoding());
    if ((Info().flags & gcAddressNumberAfterStreet) != 0)
        return street + L" " + numberText;
    return numberText + L" " + street;
}

bool Map_t::PostalCodeIsBeforeCity() const
{
    return (Info().flags & gcAddressPostalCodeFirst) != 0;
}

std::uint32_t Map_t::StateCount() const
{
    AssertOpen(__LINE__);
    return WorkArea().lbl.region_tbl.count;
}

std::uint32_t Map_t::CountryCount() const
{
    AssertOpen(__LINE__);
    return WorkArea().lbl.country_tbl.count;
}

// The caller passes its own __LINE__, so a failure is reported at the public getter and not at
// this shared helper.
std::uint32_t Map_t::CscLabelId(unsigned index, std::uint8_t kind, std::uint16_t line) const
{
    AssertOpen(line);
    mdb_csc_rec_type record{};
    record.index = index;
    record.kind = kind;
    // Preset to the no-label value, which is returned if the query succeeds without setting a
    // label.
    record.label = 0xFFFFFFFF;
    const int status = mdb_csc_get_rec(&WorkArea(), &record);
    MdbAssert(status, __FILE__, line, MdbStrict, Id(), "mdb_csc_get_rec");
    return record.label;
}

std::uint32_t Map_t::GetStateLabelId(unsigned index) const
{
    return CscLabelId(index, gcAddressStateKind, __LINE__);
}

std::uint32_t Map_t::GetCountryLabelId(unsigned index) const
{
    return CscLabelId(index, gcAddressCountryKind, __LINE__);
}

std::wstring Map_t::StateName(unsigned labelId, unsigned options) const
{
    // The whole value is compared, not one bit: 128 selects the abbreviation, while 129 goes to
    // GetLabel as ordinary options.
    return options == gcAddressAbbreviation ? GetLabelAbbrOrText(labelId)
                                            : GetLabel(labelId, options);
}

std::wstring Map_t::CountryName(unsigned labelId, unsigned options) const
{
    return StateName(labelId, options);
}
} // namespace mpl

namespace mpl
{
// Writes only the texts it finds. An output whose index or label is missing keeps what the caller
// had in it, so clear the strings first if old text must not remain.
void Map_t::PlaceTexts(std::uint32_t cityIndex, std::uint32_t postalCodeIndex, std::wstring& city,
                       std::wstring& state, std::wstring& postalCode, std::wstring& country) const
{
    constexpr std::uint32_t none = 0xFFFFFFFF;
    if (cityIndex != none)
    {
        MDB_ucity_type record{};
        GetCityInfo(cityIndex, record);
        if (record.label != none)
            city = GetLabel(record.label, gcLabelTitleCase);
        // The engine gives 0 for a city without a state or country.
        if (record.region_label != none && record.region_label != 0)
            state = GetLabelAbbrOrText(record.region_label);
        if (record.country_label != none && record.country_label != 0)
            country = GetLabelAbbrOrText(record.country_label);
    }
    // Independent of the city: a postal code is read even when there is no city index.
    if (postalCodeIndex != none)
        postalCode = PostalCode(postalCodeIndex);
}

void Map_t::LocationInfo(const MDB_upinfo_tag_type& info, std::wstring& street, std::wstring& city,
                         std::wstring& state, std::wstring& postalCode, std::wstring& country,
                         std::wstring& phone) const
{
    // For a nonzero class all six outputs stay as they were.
    if (info.point_class != 0)
        return;
    // The texts as ExtendedPoint asks for them: system text.
    street = SystemText(info.address, sizeof info.address);
    TitleCase(street, win::SystemEncoding());
    // After the read the number buffer holds the phone number.
    phone = SystemText(info.number, sizeof info.number);
    PlaceTexts(info.city, info.postcode, city, state, postalCode, country);
}

void Map_t::LocationInfo(const MDB_nrst_adrs_side_type& address, std::wstring& city,
                         std::wstring& state, std::wstring& postalCode, std::wstring& country) const
{
    // A field value of -1 becomes 0xFFFFFFFF in this cast, which PlaceTexts takes as no index.
    PlaceTexts(static_cast<std::uint32_t>(address.city),
               static_cast<std::uint32_t>(address.postcode), city, state, postalCode, country);
}
} // namespace mpl
