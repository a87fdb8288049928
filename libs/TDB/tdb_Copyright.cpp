#include "TDB/tdb_Copyright.h"

#include "TDB/tdb_Record.h"

namespace tdb
{
namespace
{
// The two upper-case lines of the oldest products and the forms shown for them.
const std::wstring scMakerLegacyLine = L"COPYRIGHT 1995-1999 ORVELT LTD. OR ITS SUBSIDIARIES";
const std::wstring scMakerLine = L"\u00A91995-1999 Orvelt Ltd. or its subsidiaries";
const std::wstring scSupplierLegacyLine = L"COPYRIGHT 1984-1999 MERIDANE DATA INC.";
const std::wstring scSupplierLine = L"\u00A91984-1999 Meridane Data Inc.";

bool CopyrightFlagBit(std::uint32_t flags, int bit)
{
    return (flags >> bit & 1u) != 0;
}
} // namespace

const std::wstring& DefaultCopyrightText()
{
    return scMakerLine;
}

Copyright_t::CopyrightInfo_t::CopyrightInfo_t(const std::wstring& text)
    : CopyrightInfo_t(text, false, true, true, text.find(L"Orvelt") != std::wstring::npos, false,
                      false, 0.0f)
{
}

Copyright_t::CopyrightInfo_t::CopyrightInfo_t(const std::wstring& text, bool flagBit0,
                                              bool flagBit8, bool flagBits1And9, bool flagBits2And9,
                                              bool flagBit10, bool flagBit11, float value)
    : mFlagBits2And9(flagBits2And9), mFlagBits1And9(flagBits1And9), mFlagBit11(flagBit11),
      mFlagBit10(flagBit10), mFlagBit0(flagBit0), mFlagBit8(flagBit8), mText(text), mValue(value)
{
}

// Bits 1 and 2 count only together with bit 9, and the top byte holds tenths. The word 0x0F000302
// has bits 1, 8 and 9 set, so mFlagBits1And9 and mFlagBit8 are true, mFlagBits2And9 is false and
// mValue is 15 / 10 = 1.5.
Copyright_t::CopyrightInfo_t::CopyrightInfo_t(const std::wstring& text, std::uint32_t flags)
    : CopyrightInfo_t(text, CopyrightFlagBit(flags, 0), CopyrightFlagBit(flags, 8),
                      CopyrightFlagBit(flags, 1) && CopyrightFlagBit(flags, 9),
                      CopyrightFlagBit(flags, 2) && CopyrightFlagBit(flags, 9),
                      CopyrightFlagBit(flags, 10), CopyrightFlagBit(flags, 11),
                      static_cast<float>((flags >> 24) / 10.0))
{
}

void Copyright_t::AddCopyright(const std::wstring& text)
{
    mEntries.insert(CopyrightInfo_t(text));
}

void Copyright_t::AddShownCopyrights(const Copyright_t& other)
{
    for (const CopyrightInfo_t& entry : other.mEntries)
        if (entry.IsShown())
            AddCopyright(entry.mText);
}

void Copyright_t::Read(bin::istream& in)
{
    mEntries.clear();
    bin::oldrecord_t record('\0');
    ReadRecord(in, record);
    if (record.Type() == 'C')
    {
        std::wstring text;
        while (!(record >> text).fail())
        {
            // Rewritten before the insert, so that old and new forms give one entry and the
            // maker's line contains the mixed-case name that the flag test looks for.
            if (text == scMakerLegacyLine)
                text = scMakerLine;
            else if (text == scSupplierLegacyLine)
                text = scSupplierLine;
            AddCopyright(text);
        }
    }
    else if (record.Type() == 'D')
    {
        std::uint32_t flags = 0;
        while (!(record >> flags).fail())
        {
            std::wstring text;
            // The record may end before a flag word, but not between a flag word and its text.
            if ((record >> text).fail())
                ThrowBadProduct(__FILE__, __LINE__, L"Error reading copyright string");
            Add(CopyrightInfo_t(text, flags));
        }
    }
    else
        ThrowBadProduct(__FILE__, __LINE__, L"Invalid copyright record type");
}
} // namespace tdb
