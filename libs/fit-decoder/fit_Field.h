#pragma once
// One field of a FIT message, tied to its entry in the profile. Values are kept as one byte
// array per array element: numbers little-endian, text as UTF-8 bytes and one 0 byte. The
// base type of the main field governs how values are stored; a sub-field index (below the
// field's sub-field count, else the main field) selects name, units, scale and offset.
// Without a profile entry the lookups give their defaults and the scaled accessors
// nothing; the integer accessors work either way.

#include "fit-decoder/fit_BaseTypes.h"
#include "fit-decoder/fit_Profile.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace fit
{
class Field
{
public:
    Field() = default;
    // Neither the position nor the field index is checked.
    Field(Profile::MESG_INDEX mesgIndex, std::uint16_t fieldIndex);
    Field(std::uint16_t mesgNum, std::uint8_t fieldNum);
    Field(const std::string& mesgName, const std::string& fieldName);

    // Only the field index is tested.
    bool IsValid() const { return mFieldIndex != Profile::gcInvalidIndex; }
    std::uint16_t GetIndex() const { return mFieldIndex; }
    std::string GetName(std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint8_t GetNum() const;
    std::uint8_t GetType(std::uint16_t subFieldIndex = mainFieldIndex) const;
    bool IsSignedInteger(std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::string GetUnits(std::uint16_t subFieldIndex = mainFieldIndex) const;
    float GetScale(std::uint16_t subFieldIndex = mainFieldIndex) const;
    float GetOffset(std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint16_t GetNumComponents() const;
    std::uint16_t GetNumSubFields() const;
    const Profile::COMPONENT_ENTRY* GetComponent(std::uint16_t index) const;
    const Profile::SUBFIELD_ENTRY* GetSubField(std::uint16_t index) const;

    // Counts wrap modulo 256; both are 0 without a profile entry.
    std::uint8_t GetNumValues() const;
    std::uint8_t GetSize() const;

    // Replaces the values by those of little-endian raw bytes, leaving out invalid elements
    // and a trailing partial element. Needs a profile entry.
    bool Read(const void* bytes, std::uint8_t size);
    // Every byte of every element; returns GetSize().
    std::uint8_t Write(std::ostream& out) const;

    // Bits of the elements' bytes (each element least significant byte first, an empty one
    // as 0xFF; least significant bit first); 0xFFFFFFFF when they run out.
    std::uint32_t GetBitsValue(std::uint16_t offset, std::uint8_t bits) const;
    // Sign-extended from bits; 0x7FFFFFFF when GetBitsValue gave 0xFFFFFFFF.
    std::int32_t GetBitsSignedValue(std::uint16_t offset, std::uint8_t bits) const;

    // The integer getters read the element's first bytes as they are, without scale or
    // offset, and give the type's invalid value for an absent or too short element.
    std::uint8_t GetENUMValue(std::uint8_t index = 0,
                              std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint8_t GetBYTEValue(std::uint8_t index = 0,
                              std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::int8_t GetSINT8Value(std::uint8_t index = 0,
                              std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint8_t GetUINT8Value(std::uint8_t index = 0,
                               std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint8_t GetUINT8ZValue(std::uint8_t index = 0,
                                std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::int16_t GetSINT16Value(std::uint8_t index = 0,
                                std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint16_t GetUINT16Value(std::uint8_t index = 0,
                                 std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint16_t GetUINT16ZValue(std::uint8_t index = 0,
                                  std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::int32_t GetSINT32Value(std::uint8_t index = 0,
                                std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint32_t GetUINT32Value(std::uint8_t index = 0,
                                 std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint32_t GetUINT32ZValue(std::uint8_t index = 0,
                                  std::uint16_t subFieldIndex = mainFieldIndex) const;
    // Scaled by the selected field or sub-field; float32Invalid / float64Invalid for an
    // absent, short or invalid element, a string field or a field without profile entry.
    float GetFLOAT32Value(std::uint8_t index = 0,
                          std::uint16_t subFieldIndex = mainFieldIndex) const;
    double GetFLOAT64Value(std::uint8_t index = 0,
                           std::uint16_t subFieldIndex = mainFieldIndex) const;
    // Text of a string element, or the scaled number printed with trailing zeros removed.
    std::wstring GetSTRINGValue(std::uint8_t index = 0,
                                std::uint16_t subFieldIndex = mainFieldIndex) const;

    // The setters append empty elements up to the index, then store the value's bytes,
    // least significant first. The integer setters apply no scale and need no profile entry.
    void SetENUMValue(std::uint8_t value, std::uint8_t index = 0,
                      std::uint16_t subFieldIndex = mainFieldIndex);
    void SetBYTEValue(std::uint8_t value, std::uint8_t index = 0,
                      std::uint16_t subFieldIndex = mainFieldIndex);
    void SetSINT8Value(std::int8_t value, std::uint8_t index = 0,
                       std::uint16_t subFieldIndex = mainFieldIndex);
    void SetUINT8Value(std::uint8_t value, std::uint8_t index = 0,
                       std::uint16_t subFieldIndex = mainFieldIndex);
    void SetUINT8ZValue(std::uint8_t value, std::uint8_t index = 0,
                        std::uint16_t subFieldIndex = mainFieldIndex);
    void SetSINT16Value(std::int16_t value, std::uint8_t index = 0,
                        std::uint16_t subFieldIndex = mainFieldIndex);
    void SetUINT16Value(std::uint16_t value, std::uint8_t index = 0,
                        std::uint16_t subFieldIndex = mainFieldIndex);
    void SetUINT16ZValue(std::uint16_t value, std::uint8_t index = 0,
                         std::uint16_t subFieldIndex = mainFieldIndex);
    void SetSINT32Value(std::int32_t value, std::uint8_t index = 0,
                        std::uint16_t subFieldIndex = mainFieldIndex);
    void SetUINT32Value(std::uint32_t value, std::uint8_t index = 0,
                        std::uint16_t subFieldIndex = mainFieldIndex);
    void SetUINT32ZValue(std::uint32_t value, std::uint8_t index = 0,
                         std::uint16_t subFieldIndex = mainFieldIndex);
    // Unscaled into the main field's base type, cut toward zero; nothing without a profile
    // entry.
    void SetFLOAT32Value(float value, std::uint8_t index = 0,
                         std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFLOAT64Value(double value, std::uint8_t index = 0,
                         std::uint16_t subFieldIndex = mainFieldIndex);
    // Stores text into a string field; other types read it as a number, unscaled and rounded
    // halves away from zero. A text that is no number stores nothing.
    void SetSTRINGValue(const std::wstring& value, std::uint8_t index = 0,
                        std::uint16_t subFieldIndex = mainFieldIndex);

private:
    using Bytes_t = std::vector<std::uint8_t>;

    const Profile::FIELD_ENTRY* Entry() const;
    template <typename T> T GetInteger(std::uint8_t index, T fallback) const;
    template <typename T> void SetInteger(T value, std::uint8_t index);
    Bytes_t& Element(std::uint8_t index);

    const Profile::MESG_ENTRY* mMesg = nullptr;
    std::uint16_t mFieldIndex = Profile::gcInvalidIndex;
    std::vector<Bytes_t> mValues;
};
} // namespace fit
