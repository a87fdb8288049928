#include "ODB/core/odb_Name.h"

#include "GLO/glo_Case.h"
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
    mKey = glo::toupperstr(display, win::SystemEncoding());
    mDisplay = std::move(display);
}

void Name_t::Read(doc::Input_t& in)
{
    String_t text;
    text.Read(in);
    if (!in.Stream().fail())
        Str(text.Str());
}

void Name_t::Write(doc::Output_t& out) const
{
    WriteString(out, mDisplay);
}
} // namespace odb
