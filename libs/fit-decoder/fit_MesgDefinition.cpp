#include "fit-decoder/fit_MesgDefinition.h"

#include "fit-decoder/fit_BaseTypes.h"
#include "fit-decoder/fit_Mesg.h"

#include <algorithm>
#include <utility>

namespace fit
{
MesgDefinition::MesgDefinition(const Mesg& mesg)
    : mNum(mesg.GetNum()), mLocalNum(mesg.GetLocalNum())
{
    for (std::uint16_t i = 0; i < mesg.GetNumFields(); ++i)
        mFields.emplace_back(*mesg.GetFieldByIndex(i));
}

FieldDefinition* MesgDefinition::GetField(std::uint8_t num)
{
    return const_cast<FieldDefinition*>(std::as_const(*this).GetField(num));
}

const FieldDefinition* MesgDefinition::GetField(std::uint8_t num) const
{
    const auto found = std::find_if(mFields.begin(), mFields.end(),
                                    [num](const FieldDefinition& f) { return f.GetNum() == num; });
    return found != mFields.end() ? &*found : nullptr;
}

FieldDefinition* MesgDefinition::GetFieldByIndex(std::uint16_t index)
{
    return index < mFields.size() ? &mFields[index] : nullptr;
}

const FieldDefinition* MesgDefinition::GetFieldByIndex(std::uint16_t index) const
{
    return index < mFields.size() ? &mFields[index] : nullptr;
}

bool MesgDefinition::Supports(const MesgDefinition& other) const
{
    if (mNum != other.mNum || mLocalNum != other.mLocalNum)
        return false;
    return std::all_of(other.mFields.begin(), other.mFields.end(),
                       [this](const FieldDefinition& theirs)
                       {
                           const FieldDefinition* mine = GetField(theirs.GetNum());
                           return mine != nullptr && mine->GetSize() >= theirs.GetSize();
                       });
}

bool MesgDefinition::Supports(const Mesg& mesg) const
{
    return Supports(MesgDefinition(mesg));
}

std::uint32_t MesgDefinition::Write(std::ostream& out) const
{
    const char header[] = {static_cast<char>(0x40 | (mLocalNum & 0x0F)),
                           0,
                           static_cast<char>(GetArch()),
                           static_cast<char>(mNum & 0xFF),
                           static_cast<char>(mNum >> 8),
                           static_cast<char>(mFields.size())};
    out.write(header, sizeof header);
    std::uint32_t count = sizeof header;
    for (const FieldDefinition& field : mFields)
    {
        const std::uint8_t written = field.Write(out);
        if (written == 0)
            return 0;
        count += written;
    }
    return count;
}
} // namespace fit
