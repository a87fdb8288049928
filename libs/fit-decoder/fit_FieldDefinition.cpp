/*
 * Captures number, byte size and main base type from a Field and writes them as three bytes in
 * that order. The size is a snapshot that later changes to the field do not update.
 */
#include "fit-decoder/fit_FieldDefinition.h"

#include "fit-decoder/fit_BaseTypes.h"
#include "fit-decoder/fit_Field.h"

namespace fit
{
FieldDefinition::FieldDefinition(const Field& field)
    : mNum(field.GetNum()), mSize(field.GetSize()), mType(field.GetType(mainFieldIndex))
{
}

FieldDefinition::FieldDefinition(const Field* field)
{
    // A null pointer leaves the members at their initial values.
    if (field != nullptr)
        *this = FieldDefinition(*field);
}

std::uint8_t FieldDefinition::Write(std::ostream& out) const
{
    const char bytes[] = {static_cast<char>(mNum), static_cast<char>(mSize),
                          static_cast<char>(mType)};
    out.write(bytes, sizeof bytes);
    return sizeof bytes;
}
} // namespace fit
