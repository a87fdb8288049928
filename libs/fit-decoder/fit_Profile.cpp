#include "fit-decoder/fit_Profile.h"

namespace fit
{
// The decoder builds compressed timestamps on record's first field.
static_assert(Profile::Record == 33);

namespace
{
using MESG_ENTRY = Profile::MESG_ENTRY;
using FIELD_ENTRY = Profile::FIELD_ENTRY;

std::uint16_t FieldIndex(const MESG_ENTRY* mesg, std::uint8_t fieldNum)
{
    if (mesg == nullptr)
        return Profile::gcInvalidIndex;
    for (std::uint16_t i = 0; i < mesg->mNumFields; ++i)
        if (mesg->mFields[i].mNum == fieldNum)
            return i;
    return Profile::gcInvalidIndex;
}

// A sub-field's name stands for the field that holds it.
std::uint16_t FieldIndex(const MESG_ENTRY* mesg, std::string_view fieldName)
{
    if (mesg == nullptr)
        return Profile::gcInvalidIndex;
    for (std::uint16_t i = 0; i < mesg->mNumFields; ++i)
    {
        const FIELD_ENTRY& field = mesg->mFields[i];
        if (field.mName == fieldName)
            return i;
        for (std::uint16_t j = 0; j < field.mNumSubFields; ++j)
            if (field.mSubFields[j].mName == fieldName)
                return i;
    }
    return Profile::gcInvalidIndex;
}

const FIELD_ENTRY* FieldAt(const MESG_ENTRY* mesg, std::uint16_t index)
{
    return mesg != nullptr && index < mesg->mNumFields ? &mesg->mFields[index] : nullptr;
}

std::uint16_t SubFieldIndex(const FIELD_ENTRY* field, std::string_view subFieldName)
{
    if (field == nullptr)
        return Profile::gcInvalidIndex;
    for (std::uint16_t i = 0; i < field->mNumSubFields; ++i)
        if (field->mSubFields[i].mName == subFieldName)
            return i;
    return Profile::gcInvalidIndex;
}

const Profile::SUBFIELD_ENTRY* SubFieldAt(const FIELD_ENTRY* field, std::uint16_t index)
{
    return field != nullptr && index < field->mNumSubFields ? &field->mSubFields[index] : nullptr;
}
} // namespace

const MESG_ENTRY* Profile::GetMesg(std::uint16_t num)
{
    for (const MESG_ENTRY& mesg : mesgs)
        if (mesg.mNum == num)
            return &mesg;
    return nullptr;
}

const MESG_ENTRY* Profile::GetMesg(std::string_view name)
{
    for (const MESG_ENTRY& mesg : mesgs)
        if (mesg.mName == name)
            return &mesg;
    return nullptr;
}

std::uint16_t Profile::GetFieldIndex(std::uint16_t mesgNum, std::uint8_t fieldNum)
{
    return FieldIndex(GetMesg(mesgNum), fieldNum);
}

std::uint16_t Profile::GetFieldIndex(std::string_view mesgName, std::string_view fieldName)
{
    return FieldIndex(GetMesg(mesgName), fieldName);
}

const FIELD_ENTRY* Profile::GetField(std::uint16_t mesgNum, std::uint8_t fieldNum)
{
    const MESG_ENTRY* mesg = GetMesg(mesgNum);
    return FieldAt(mesg, FieldIndex(mesg, fieldNum));
}

const FIELD_ENTRY* Profile::GetField(std::string_view mesgName, std::string_view fieldName)
{
    const MESG_ENTRY* mesg = GetMesg(mesgName);
    return FieldAt(mesg, FieldIndex(mesg, fieldName));
}

std::uint16_t Profile::GetSubFieldIndex(std::string_view mesgName, std::string_view fieldName,
                                        std::string_view subFieldName)
{
    return SubFieldIndex(GetField(mesgName, fieldName), subFieldName);
}

const Profile::SUBFIELD_ENTRY* Profile::GetSubField(std::uint16_t mesgNum, std::uint8_t fieldNum,
                                                    std::uint16_t subFieldIndex)
{
    return SubFieldAt(GetField(mesgNum, fieldNum), subFieldIndex);
}

const Profile::SUBFIELD_ENTRY* Profile::GetSubField(std::string_view mesgName,
                                                    std::string_view fieldName,
                                                    std::string_view subFieldName)
{
    const FIELD_ENTRY* field = GetField(mesgName, fieldName);
    return SubFieldAt(field, SubFieldIndex(field, subFieldName));
}
} // namespace fit
