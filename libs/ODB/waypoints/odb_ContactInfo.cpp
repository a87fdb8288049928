/*
 * Compares and streams a waypoint's contact entries and sorts a list of them into six text slots.
 * The comparisons heed the case of the category while the sorting ignores it, so two entries can
 * differ as values and still land in the same slot.
 */
#include "ODB/waypoints/odb_ContactInfo.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Case.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/odb_String.h"

namespace odb
{
bool ContactInfo_t::Equals(const ContactInfo_t& other) const
{
    return mNumber == other.mNumber && mCategory.Equal(other.mCategory);
}

bool ContactInfo_t::LessThan(const ContactInfo_t& other) const
{
    if (mNumber != other.mNumber)
        return mNumber < other.mNumber;
    return mCategory.LessThan(other.mCategory);
}

void ContactInfo_t::Read(doc::Input_t& in)
{
    glo::Assert(DataVersion(in) >= gcUtf8DataVersion, __FILE__, __LINE__);
    String_t number;
    OptionalString_t category;
    number.Read(in);
    category.Read(in);
    if (in.Stream().fail())
        return;
    mNumber = number.Str();
    mCategory = category.Str();
}

void ContactInfo_t::Write(doc::Output_t& out) const
{
    glo::Assert(DataVersion(out) >= gcUtf8DataVersion, __FILE__, __LINE__);
    String_t(mNumber).Write(out);
    OptionalString_t(mCategory).Write(out);
}

void ContactInfo(std::wstring& phone, std::wstring& phone2, std::wstring& fax, std::wstring& email,
                 std::wstring& homepage, std::wstring& extra,
                 const std::vector<ContactInfo_t>& contacts)
{
    // The order of the list matters: "phone" A, "phone" B, "phone2" C ends with A and C, since C
    // replaces B; in the order A, C, B it is B that is dropped.
    for (const ContactInfo_t& contact : contacts)
    {
        if (!contact.Category().IsKnown())
            continue;
        // Upper-cased under the root locale: what a file means must not depend on the
        // user's locale.
        const std::wstring category =
            glo::toupperstr(contact.Category().Value(), win::SystemEncoding());
        const std::wstring& number = contact.Number();
        if (category == L"PHONE")
        {
            // An empty slot counts as free, so text the caller left in phone or phone2 holds its
            // place against a "phone" entry.
            if (phone.empty())
                phone = number;
            else if (phone2.empty())
                phone2 = number;
        }
        if (category == L"PHONE2")
            phone2 = number;
        if (category == L"FAX")
            fax = number;
        if (category == L"EMAIL")
            email = number;
        if (category == L"HOMEPAGE")
            homepage = number;
        if (category == L"EXTRAINFO")
            extra = number;
    }
}
} // namespace odb
