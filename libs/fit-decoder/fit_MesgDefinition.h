#pragma once
// The layout of one local message type, as a definition message declares it.

#include "fit-decoder/fit_FieldDefinition.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace fit
{
class Mesg;

class MesgDefinition
{
public:
    MesgDefinition() = default;
    // Number, local number and one field definition per field of the message.
    explicit MesgDefinition(const Mesg& mesg);

    std::uint16_t GetNum() const { return mNum; }
    void SetNum(std::uint16_t num) { mNum = num; }
    std::uint8_t GetLocalNum() const { return mLocalNum; }
    void SetLocalNum(std::uint8_t localNum) { mLocalNum = localNum; }

    void AddField(const FieldDefinition& field) { mFields.push_back(field); }
    void ClearFields() { mFields.clear(); }
    std::uint16_t GetNumFields() const { return static_cast<std::uint16_t>(mFields.size()); }
    std::vector<FieldDefinition>& GetFields() { return mFields; }
    const std::vector<FieldDefinition>& GetFields() const { return mFields; }
    FieldDefinition* GetField(std::uint8_t num);
    const FieldDefinition* GetField(std::uint8_t num) const;
    FieldDefinition* GetFieldByIndex(std::uint16_t index);
    const FieldDefinition* GetFieldByIndex(std::uint16_t index) const;

    bool operator==(const MesgDefinition& other) const = default;

    // Whether a message of the other layout can be written with this one: same numbers,
    // and every field of the other present here at least as large.
    bool Supports(const MesgDefinition& other) const;
    bool Supports(const Mesg& mesg) const;

    // The definition message; returns the bytes written, 0 on failure.
    std::uint32_t Write(std::ostream& out) const;

private:
    std::uint16_t mNum = 0xFFFF;
    std::uint8_t mLocalNum = 0;
    std::vector<FieldDefinition> mFields;
};
} // namespace fit
