#pragma once
// One FIT message: its entry in the profile, its local message number and its fields in the
// order they were added. Lookups by field number find the first field with it. Sub-field
// indices below 0xFFFE only reach a sub-field while it is active, that is while one of its
// reference fields holds its reference value; activeSubFieldIndex picks the active one.

#include "fit-decoder/fit_BaseTypes.h"
#include "fit-decoder/fit_Field.h"
#include "fit-decoder/fit_Profile.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace fit
{
class MesgDefinition;

class Mesg
{
public:
    Mesg() = default;
    // The position is not checked.
    explicit Mesg(Profile::MESG_INDEX mesgIndex);
    explicit Mesg(const std::string& name);
    explicit Mesg(std::uint16_t num);

    bool IsValid() const { return mProfile != nullptr; }
    std::string GetName() const;
    std::uint16_t GetNum() const;
    std::uint8_t GetLocalNum() const { return mLocalNum; }
    // Numbers above 15 are ignored.
    void SetLocalNum(std::uint8_t localNum);

    std::uint16_t GetNumFields() const { return static_cast<std::uint16_t>(mFields.size()); }
    Field* GetFieldByIndex(std::uint16_t index);
    const Field* GetFieldByIndex(std::uint16_t index) const;
    Field* GetField(std::uint8_t num);
    const Field* GetField(std::uint8_t num) const;
    // By the name of the main field, or of a sub-field while it is active.
    Field* GetField(const std::string& name);
    const Field* GetField(const std::string& name) const;
    bool HasField(int num) const;
    // Appends a copy unless a field with the same number is present.
    void AddField(const Field& field);
    // The present field with the number, else a new one from the profile.
    Field* AddField(std::uint8_t num);
    // Replaces the present field with the same number in place, else appends a copy.
    void SetField(const Field& field);
    // SetField with each field of a message of the same number; nothing otherwise.
    void SetFields(const Mesg& mesg);

    bool CanSupportSubField(std::uint8_t fieldNum, std::uint16_t subFieldIndex) const;
    bool CanSupportSubField(const Field* field, std::uint16_t subFieldIndex) const;
    // Position of the first active sub-field, or mainFieldIndex.
    std::uint16_t GetActiveSubFieldIndex(std::uint8_t fieldNum) const;
    std::uint16_t GetActiveSubFieldIndexByFieldIndex(std::uint16_t fieldIndex) const;
    std::uint8_t GetFieldNumValues(std::uint8_t fieldNum, std::uint16_t subFieldIndex) const;

    // The getters give the invalid value of their type for an absent field or a sub-field
    // that is not active; the setters create the field unless the sub-field is not active.
    std::uint8_t GetFieldENUMValue(std::uint8_t num, std::uint8_t index = 0,
                                   std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint8_t GetFieldBYTEValue(std::uint8_t num, std::uint8_t index = 0,
                                   std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::int8_t GetFieldSINT8Value(std::uint8_t num, std::uint8_t index = 0,
                                   std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint8_t GetFieldUINT8Value(std::uint8_t num, std::uint8_t index = 0,
                                    std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint8_t GetFieldUINT8ZValue(std::uint8_t num, std::uint8_t index = 0,
                                     std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::int16_t GetFieldSINT16Value(std::uint8_t num, std::uint8_t index = 0,
                                     std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint16_t GetFieldUINT16Value(std::uint8_t num, std::uint8_t index = 0,
                                      std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint16_t GetFieldUINT16ZValue(std::uint8_t num, std::uint8_t index = 0,
                                       std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::int32_t GetFieldSINT32Value(std::uint8_t num, std::uint8_t index = 0,
                                     std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint32_t GetFieldUINT32Value(std::uint8_t num, std::uint8_t index = 0,
                                      std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::uint32_t GetFieldUINT32ZValue(std::uint8_t num, std::uint8_t index = 0,
                                       std::uint16_t subFieldIndex = mainFieldIndex) const;
    float GetFieldFLOAT32Value(std::uint8_t num, std::uint8_t index = 0,
                               std::uint16_t subFieldIndex = mainFieldIndex) const;
    double GetFieldFLOAT64Value(std::uint8_t num, std::uint8_t index = 0,
                                std::uint16_t subFieldIndex = mainFieldIndex) const;
    std::wstring GetFieldSTRINGValue(std::uint8_t num, std::uint8_t index = 0,
                                     std::uint16_t subFieldIndex = mainFieldIndex) const;

    void SetFieldENUMValue(std::uint8_t num, std::uint8_t value, std::uint8_t index = 0,
                           std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldBYTEValue(std::uint8_t num, std::uint8_t value, std::uint8_t index = 0,
                           std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldSINT8Value(std::uint8_t num, std::int8_t value, std::uint8_t index = 0,
                            std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldUINT8Value(std::uint8_t num, std::uint8_t value, std::uint8_t index = 0,
                            std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldUINT8ZValue(std::uint8_t num, std::uint8_t value, std::uint8_t index = 0,
                             std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldSINT16Value(std::uint8_t num, std::int16_t value, std::uint8_t index = 0,
                             std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldUINT16Value(std::uint8_t num, std::uint16_t value, std::uint8_t index = 0,
                             std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldUINT16ZValue(std::uint8_t num, std::uint16_t value, std::uint8_t index = 0,
                              std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldSINT32Value(std::uint8_t num, std::int32_t value, std::uint8_t index = 0,
                             std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldUINT32Value(std::uint8_t num, std::uint32_t value, std::uint8_t index = 0,
                             std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldUINT32ZValue(std::uint8_t num, std::uint32_t value, std::uint8_t index = 0,
                              std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldFLOAT32Value(std::uint8_t num, float value, std::uint8_t index = 0,
                              std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldFLOAT64Value(std::uint8_t num, double value, std::uint8_t index = 0,
                              std::uint16_t subFieldIndex = mainFieldIndex);
    void SetFieldSTRINGValue(std::uint8_t num, const std::wstring& value, std::uint8_t index = 0,
                             std::uint16_t subFieldIndex = mainFieldIndex);

    // One data message laid out by the definition (null: one built from this message),
    // absent fields padded with invalid values. Returns the bytes written modulo 256, 0 on
    // failure; bytes written before a failure stay in the stream.
    std::uint8_t Write(std::ostream& out, const MesgDefinition* definition = nullptr) const;

private:
    bool IsActive(const Profile::SUBFIELD_ENTRY& subField) const;
    template <typename T, typename Getter>
    T GetFieldValue(std::uint8_t num, std::uint8_t index, std::uint16_t subFieldIndex, T fallback,
                    Getter get) const;
    template <typename T, typename Setter>
    void SetFieldValue(std::uint8_t num, const T& value, std::uint8_t index,
                       std::uint16_t subFieldIndex, Setter set);

    const Profile::MESG_ENTRY* mProfile = nullptr;
    std::uint8_t mLocalNum = 0;
    std::vector<Field> mFields;
};
} // namespace fit
