#pragma once
// A contact entry of a waypoint: a phone number, address or other contact text, and an
// optional category naming what it is ("phone", "email", ...).

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"

#include <string>
#include <vector>

namespace odb
{
class ContactInfo_t
{
public:
    ContactInfo_t() = default;
    ContactInfo_t(const std::wstring& number, const glo::Optional_t<std::wstring>& category)
        : mNumber(number), mCategory(category)
    {
    }

    const std::wstring& Number() const { return mNumber; }
    const glo::Optional_t<std::wstring>& Category() const { return mCategory; }

    // Character by character, case included.
    bool Equals(const ContactInfo_t& other) const;
    // By number, then by category, an unknown category first.
    bool LessThan(const ContactInfo_t& other) const;
    bool operator==(const ContactInfo_t& other) const { return Equals(other); }
    bool operator<(const ContactInfo_t& other) const { return LessThan(other); }

    // The number, then the optional category; from data version 1.09 only (an assertion
    // below). Reading assigns only when both fields were read.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::wstring mNumber;
    glo::Optional_t<std::wstring> mCategory;
};

// Sorts the entries into six slots by their category, compared without regard to case
// (upper-cased under the root locale):
// "phone" fills phone, else phone2, else is dropped; "phone2", "fax", "email", "homepage"
// and "ExtraInfo" replace their slot. Other and unknown categories are skipped; the slots are
// not cleared first.
void ContactInfo(std::wstring& phone, std::wstring& phone2, std::wstring& fax, std::wstring& email,
                 std::wstring& homepage, std::wstring& extra,
                 const std::vector<ContactInfo_t>& contacts);
} // namespace odb
