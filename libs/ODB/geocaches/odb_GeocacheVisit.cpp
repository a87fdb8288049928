/*
 * Moves a geocache visit between memory and two carriers: the document stream, through Read and
 * Write, and a thr::Stack_t, through Push and Pop. Read takes the fields in the order in which
 * Write puts them out, so a change to one needs the same change in the other. The stack hands
 * values back last in, first out, so Pop runs through the fields of Push backwards. Read corrects
 * odd types and times, whereas Pop takes the values as they come.
 */
#include "ODB/geocaches/odb_GeocacheVisit.h"

#include "DOC/doc_Optional.h"
#include "ODB/core/odb_String.h"
#include "WIN/win_Encoding.h"

namespace odb
{
namespace
{
// Known values go on the stack before their flag, so the flag comes off first.
template <class T> void PushOptional(thr::Stack_t& stack, const glo::Optional_t<T>& value)
{
    if (value.IsKnown())
        stack << value.Value();
    stack << value.IsKnown();
}

template <class T> void PopOptional(thr::Stack_t& stack, glo::Optional_t<T>& value)
{
    bool known = false;
    stack >> known;
    if (!known)
    {
        // Clears a value the target held before; without this an absent value would leave the old
        // one standing.
        value.MakeUnknown();
        return;
    }
    T read{};
    stack >> read;
    value = read;
}
} // namespace

GeocacheVisit_t::GeocacheVisit_t(const std::wstring& code, VisitType_t type,
                                 const glo::Time_t& time, const std::wstring& comment,
                                 const glo::Optional_t<double>& extraValue1,
                                 const glo::Optional_t<double>& extraValue2,
                                 const glo::Optional_t<double>& extraValue3, bool extraFlag,
                                 const glo::Optional_t<std::wstring>& extraText)
    : mCode(code), mVisitType(type), mTime(time), mComment(comment), mExtraValue1(extraValue1),
      mExtraValue2(extraValue2), mExtraValue3(extraValue3), mExtraFlag(extraFlag),
      mExtraText(extraText)
{
}

bool GeocacheVisit_t::IsOpenCache() const
{
    // The comparison minds case: "OX1" gives true and "ox12" false, and "OX" alone is one
    // character short.
    return mCode.size() >= 3 && mCode.compare(0, 2, L"OX") == 0;
}

void GeocacheVisit_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    stream.encodingg(win::Utf8Encoding());
    GeocacheVisit_t read;
    std::int32_t type = 0;
    std::int32_t seconds = 0;
    stream >> read.mCode >> type >> seconds >> read.mComment;
    // Checked before the cast, so a number without an enumerator does not get into mVisitType: 5
    // leaves the eNone of the fresh visit.
    if (type >= eFound && type <= eOther)
        read.mVisitType = static_cast<VisitType_t>(type);
    read.mTime = glo::Time_t(seconds < 0 ? 0 : seconds);
    in >> read.mExtraValue1 >> read.mExtraValue2 >> read.mExtraValue3;
    stream >> read.mExtraFlag;
    in >> read.mExtraText;
    if (!stream.fail())
        *this = read;
}

void GeocacheVisit_t::Write(doc::Output_t& out) const
{
    bin::ostream& stream = out.Stream();
    stream.encodingp(win::Utf8Encoding());
    stream << mCode << static_cast<std::int32_t>(mVisitType) << mTime.Get() << mComment;
    out << mExtraValue1 << mExtraValue2 << mExtraValue3;
    stream << mExtraFlag;
    out << mExtraText;
}

void GeocacheVisit_t::Push(thr::Stack_t& stack) const
{
    stack << mCode << static_cast<std::int32_t>(mVisitType) << mTime.Get() << mComment;
    PushOptional(stack, mExtraValue1);
    PushOptional(stack, mExtraValue2);
    PushOptional(stack, mExtraValue3);
    stack << mExtraFlag;
    PushOptional(stack, mExtraText);
}

void GeocacheVisit_t::Pop(thr::Stack_t& stack)
{
    PopOptional(stack, mExtraText);
    stack >> mExtraFlag;
    PopOptional(stack, mExtraValue3);
    PopOptional(stack, mExtraValue2);
    PopOptional(stack, mExtraValue1);
    std::int32_t seconds = 0;
    std::int32_t type = 0;
    // Type and seconds went on the stack as plain integers, so they come off into integers first
    // and are turned into the member types afterwards.
    stack >> mComment >> seconds >> type >> mCode;
    mTime = glo::Time_t(seconds);
    mVisitType = static_cast<VisitType_t>(type);
}

thr::Stack_t& operator<<(thr::Stack_t& stack, const GeocacheVisit_t& visit)
{
    visit.Push(stack);
    return stack;
}

thr::Stack_t& operator>>(thr::Stack_t& stack, GeocacheVisit_t& visit)
{
    visit.Pop(stack);
    return stack;
}
} // namespace odb
