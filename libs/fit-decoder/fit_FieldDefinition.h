#pragma once
// One field of a FIT definition message: field number, size in bytes and base type byte.

#include <cstdint>
#include <ostream>

namespace fit
{
class Field;

class FieldDefinition
{
public:
    FieldDefinition() = default;
    explicit FieldDefinition(const Field& field);
    // Null gives the empty definition.
    explicit FieldDefinition(const Field* field);

    std::uint8_t GetNum() const { return mNum; }
    void SetNum(std::uint8_t num) { mNum = num; }
    std::uint8_t GetSize() const { return mSize; }
    void SetSize(std::uint8_t size) { mSize = size; }
    std::uint8_t GetType() const { return mType; }
    void SetType(std::uint8_t type) { mType = type; }

    bool operator==(const FieldDefinition& other) const = default;

    // Field number, size and base type; returns 3.
    std::uint8_t Write(std::ostream& out) const;

private:
    std::uint8_t mNum = 255;
    std::uint8_t mSize = 0;
    std::uint8_t mType = 255;
};
} // namespace fit
