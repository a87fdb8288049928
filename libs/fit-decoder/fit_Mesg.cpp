#include "fit-decoder/fit_Mesg.h"

#include "fit-decoder/fit_MesgDefinition.h"

#include <algorithm>
#include <utility>

namespace fit
{
Mesg::Mesg(Profile::MESG_INDEX mesgIndex) : mProfile(&Profile::mesgs[mesgIndex]) {}

Mesg::Mesg(const std::string& name) : mProfile(Profile::GetMesg(name)) {}

Mesg::Mesg(std::uint16_t num) : mProfile(Profile::GetMesg(num)) {}

std::string Mesg::GetName() const
{
    return mProfile != nullptr ? std::string(mProfile->mName) : "unknown";
}

std::uint16_t Mesg::GetNum() const
{
    return mProfile != nullptr ? mProfile->mNum : Profile::gcInvalidIndex;
}

void Mesg::SetLocalNum(std::uint8_t localNum)
{
    if (localNum <= 15)
        mLocalNum = localNum;
}

Field* Mesg::GetFieldByIndex(std::uint16_t index)
{
    return index < mFields.size() ? &mFields[index] : nullptr;
}

const Field* Mesg::GetFieldByIndex(std::uint16_t index) const
{
    return index < mFields.size() ? &mFields[index] : nullptr;
}

Field* Mesg::GetField(std::uint8_t num)
{
    return const_cast<Field*>(std::as_const(*this).GetField(num));
}

const Field* Mesg::GetField(std::uint8_t num) const
{
    const auto found = std::find_if(mFields.begin(), mFields.end(),
                                    [num](const Field& field) { return field.GetNum() == num; });
    return found != mFields.end() ? &*found : nullptr;
}

Field* Mesg::GetField(const std::string& name)
{
    return const_cast<Field*>(std::as_const(*this).GetField(name));
}

const Field* Mesg::GetField(const std::string& name) const
{
    for (const Field& field : mFields)
    {
        if (field.GetName(mainFieldIndex) == name)
            return &field;
        for (std::uint16_t i = 0; i < field.GetNumSubFields(); ++i)
            if (field.GetSubField(i)->mName == name && CanSupportSubField(&field, i))
                return &field;
    }
    return nullptr;
}

bool Mesg::HasField(int num) const
{
    return std::any_of(mFields.begin(), mFields.end(),
                       [num](const Field& field) { return field.GetNum() == num; });
}

void Mesg::AddField(const Field& field)
{
    if (GetField(field.GetNum()) == nullptr)
        mFields.push_back(field);
}

Field* Mesg::AddField(std::uint8_t num)
{
    if (Field* present = GetField(num))
        return present;
    mFields.emplace_back(GetNum(), num);
    return &mFields.back();
}

void Mesg::SetField(const Field& field)
{
    if (Field* present = GetField(field.GetNum()))
        *present = field;
    else
        mFields.push_back(field);
}

void Mesg::SetFields(const Mesg& mesg)
{
    if (mesg.GetNum() != GetNum())
        return;
    for (const Field& field : mesg.mFields)
        SetField(field);
}

bool Mesg::IsActive(const Profile::SUBFIELD_ENTRY& subField) const
{
    for (std::uint8_t i = 0; i < subField.mNumRefValues; ++i)
    {
        const Profile::REF_VALUE_ENTRY& ref = subField.mRefValues[i];
        const Field* field = GetField(ref.mRefFieldNum);
        if (field == nullptr)
            continue;
        const double value = field->GetFLOAT64Value(0, mainFieldIndex);
        const double rounded = value >= 0 ? value + 0.5 : value - 0.5;
        if (rounded > -2147483649.0 && rounded < 2147483648.0 &&
            static_cast<std::int32_t>(rounded) == ref.mValue)
            return true;
    }
    return false;
}

bool Mesg::CanSupportSubField(std::uint8_t fieldNum, std::uint16_t subFieldIndex) const
{
    if (subFieldIndex >= activeSubFieldIndex)
        return true;
    const Profile::SUBFIELD_ENTRY* subField =
        Profile::GetSubField(GetNum(), fieldNum, subFieldIndex);
    return subField != nullptr && IsActive(*subField);
}

bool Mesg::CanSupportSubField(const Field* field, std::uint16_t subFieldIndex) const
{
    if (subFieldIndex >= activeSubFieldIndex)
        return true;
    const Profile::SUBFIELD_ENTRY* subField =
        field != nullptr ? field->GetSubField(subFieldIndex) : nullptr;
    return subField != nullptr && IsActive(*subField);
}

std::uint16_t Mesg::GetActiveSubFieldIndex(std::uint8_t fieldNum) const
{
    const Profile::FIELD_ENTRY* field = Profile::GetField(GetNum(), fieldNum);
    if (field == nullptr)
        return mainFieldIndex;
    for (std::uint16_t i = 0; i < field->mNumSubFields; ++i)
        if (IsActive(field->mSubFields[i]))
            return i;
    return mainFieldIndex;
}

std::uint16_t Mesg::GetActiveSubFieldIndexByFieldIndex(std::uint16_t fieldIndex) const
{
    const Field* field = GetFieldByIndex(fieldIndex);
    if (field == nullptr)
        return mainFieldIndex;
    for (std::uint16_t i = 0; i < field->GetNumSubFields(); ++i)
        if (IsActive(*field->GetSubField(i)))
            return i;
    return mainFieldIndex;
}

std::uint8_t Mesg::GetFieldNumValues(std::uint8_t fieldNum, std::uint16_t subFieldIndex) const
{
    const Field* field = GetField(fieldNum);
    if (field == nullptr || !CanSupportSubField(fieldNum, subFieldIndex))
        return 0;
    return field->GetNumValues();
}

template <typename T, typename Getter>
T Mesg::GetFieldValue(std::uint8_t num, std::uint8_t index, std::uint16_t subFieldIndex, T fallback,
                      Getter get) const
{
    const Field* field = GetField(num);
    if (field == nullptr || !CanSupportSubField(num, subFieldIndex))
        return fallback;
    if (subFieldIndex == activeSubFieldIndex)
        subFieldIndex = GetActiveSubFieldIndex(num);
    return (field->*get)(index, subFieldIndex);
}

template <typename T, typename Setter>
void Mesg::SetFieldValue(std::uint8_t num, const T& value, std::uint8_t index,
                         std::uint16_t subFieldIndex, Setter set)
{
    if (!CanSupportSubField(num, subFieldIndex))
        return;
    Field* field = AddField(num);
    if (subFieldIndex == activeSubFieldIndex)
        subFieldIndex = GetActiveSubFieldIndex(num);
    (field->*set)(value, index, subFieldIndex);
}

// One getter and one setter per base type, forwarding to the field's.
#define FIT_MESG_FIELD_ACCESSORS(TYPE, VALUE_TYPE, FALLBACK)                                       \
    VALUE_TYPE Mesg::GetField##TYPE##Value(std::uint8_t num, std::uint8_t index,                   \
                                           std::uint16_t subFieldIndex) const                      \
    {                                                                                              \
        return GetFieldValue(num, index, subFieldIndex, VALUE_TYPE(FALLBACK),                      \
                             &Field::Get##TYPE##Value);                                            \
    }                                                                                              \
    void Mesg::SetField##TYPE##Value(std::uint8_t num, VALUE_TYPE value, std::uint8_t index,       \
                                     std::uint16_t subFieldIndex)                                  \
    {                                                                                              \
        SetFieldValue(num, value, index, subFieldIndex, &Field::Set##TYPE##Value);                 \
    }

FIT_MESG_FIELD_ACCESSORS(ENUM, std::uint8_t, enumInvalid)
FIT_MESG_FIELD_ACCESSORS(BYTE, std::uint8_t, byteInvalid)
FIT_MESG_FIELD_ACCESSORS(SINT8, std::int8_t, sint8Invalid)
FIT_MESG_FIELD_ACCESSORS(UINT8, std::uint8_t, uint8Invalid)
FIT_MESG_FIELD_ACCESSORS(UINT8Z, std::uint8_t, uint8zInvalid)
FIT_MESG_FIELD_ACCESSORS(SINT16, std::int16_t, sint16Invalid)
FIT_MESG_FIELD_ACCESSORS(UINT16, std::uint16_t, uint16Invalid)
FIT_MESG_FIELD_ACCESSORS(UINT16Z, std::uint16_t, uint16zInvalid)
FIT_MESG_FIELD_ACCESSORS(SINT32, std::int32_t, sint32Invalid)
FIT_MESG_FIELD_ACCESSORS(UINT32, std::uint32_t, uint32Invalid)
FIT_MESG_FIELD_ACCESSORS(UINT32Z, std::uint32_t, uint32zInvalid)
FIT_MESG_FIELD_ACCESSORS(FLOAT32, float, float32Invalid)
FIT_MESG_FIELD_ACCESSORS(FLOAT64, double, float64Invalid)
#undef FIT_MESG_FIELD_ACCESSORS

std::wstring Mesg::GetFieldSTRINGValue(std::uint8_t num, std::uint8_t index,
                                       std::uint16_t subFieldIndex) const
{
    return GetFieldValue(num, index, subFieldIndex, std::wstring(), &Field::GetSTRINGValue);
}

void Mesg::SetFieldSTRINGValue(std::uint8_t num, const std::wstring& value, std::uint8_t index,
                               std::uint16_t subFieldIndex)
{
    SetFieldValue(num, value, index, subFieldIndex, &Field::SetSTRINGValue);
}

std::uint8_t Mesg::Write(std::ostream& out, const MesgDefinition* definition) const
{
    out.put(static_cast<char>(mLocalNum & 0x0F));
    const MesgDefinition own = definition != nullptr ? MesgDefinition() : MesgDefinition(*this);
    const MesgDefinition& layout = definition != nullptr ? *definition : own;
    std::uint8_t count = 1;
    for (const FieldDefinition& fieldDef : layout.GetFields())
    {
        std::uint8_t written = 0;
        if (const Field* field = GetField(fieldDef.GetNum()))
        {
            written = field->Write(out);
            if (written == 0)
                return 0;
        }
        if (written < fieldDef.GetSize())
        {
            const std::uint8_t typeNum = fieldDef.GetType() & gcBaseTypeNumMask;
            if (typeNum >= gcNumBaseTypes)
                return 0;
            const std::uint8_t width = baseTypeSizes[typeNum];
            for (std::uint8_t i = written; i < fieldDef.GetSize(); ++i)
                out.put(static_cast<char>(baseTypeInvalids[typeNum][i % width]));
            written = fieldDef.GetSize();
        }
        count = static_cast<std::uint8_t>(count + written);
    }
    return count;
}
} // namespace fit
