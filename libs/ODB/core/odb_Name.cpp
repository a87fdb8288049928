/*
 * Keeps a name's display text and its comparison key in step: Str() makes both together, and
 * Read() goes through it or through the table.
 */
#include "ODB/core/odb_Name.h"

#include "GLO/glo_Case.h"
#include "ODB/core/odb_NameTable.h"
#include "ODB/core/odb_String.h"
#include "UTL/utl_Trim.h"

namespace odb
{
Name_t::Name_t(const std::wstring& text)
{
    Str(text);
}

void Name_t::Str(const std::wstring& text)
{
    std::wstring display = text;
    utl::TrimBeginEndSpace(display, win::SystemEncoding());
    // A text of white space alone becomes the empty name, which holds no shared texts.
    if (display.empty())
    {
        mText.reset();
        mKey = {};
        return;
    }
    std::wstring key = glo::toupperstr(display, win::SystemEncoding());
    mText = std::make_shared<const Text_t>(Text_t{std::move(display), std::move(key)});
    // The view must point into the shared copy, not the local key, which has been moved from.
    mKey = mText->mKey;
}

const std::wstring& Name_t::Empty()
{
    static const std::wstring empty;
    return empty;
}

void Name_t::Read(doc::Input_t& in, NameTable_t* names)
{
    if (names != nullptr)
    {
        names->Read(in, *this);
        return;
    }
    String_t text;
    text.Read(in);
    if (!in.Stream().fail())
        Str(text.Str());
}

void Name_t::Write(doc::Output_t& out) const
{
    WriteString(out, Str());
}
} // namespace odb
