#include "ODB/core/odb_String.h"

#include "DOC/doc_Optional.h"
#include "ODB/core/odb_Stream.h"

namespace odb
{
namespace
{
const win::StringEncoding_t& TextEncoding(std::uint16_t dataVersion)
{
    return dataVersion < gcUtf8DataVersion ? win::SystemEncoding() : win::Utf8Encoding();
}
} // namespace

void String_t::Read(doc::Input_t& in)
{
    ReadString(in, mText);
}

void ReadString(doc::Input_t& in, std::wstring& text)
{
    in.Stream().encodingg(TextEncoding(DataVersion(in)));
    in.Stream() >> text;
}

void String_t::Write(doc::Output_t& out) const
{
    WriteString(out, mText);
}

void WriteString(doc::Output_t& out, const std::wstring& text)
{
    out.Stream().encodingp(TextEncoding(DataVersion(out)));
    out.Stream() << text;
}

void OptionalString_t::Read(doc::Input_t& in)
{
    glo::Optional_t<String_t> read;
    in >> read;
    if (in.Stream().fail())
        return;
    if (read.IsKnown())
        mText = read.Value().Str();
    else
        mText.MakeUnknown();
}

void OptionalString_t::Write(doc::Output_t& out) const
{
    glo::Optional_t<String_t> text;
    if (mText.IsKnown())
        text = String_t(mText.Value());
    out << text;
}
} // namespace odb
