#pragma once
// The FIT message profile: every message the decoder knows, with its fields, their
// sub-fields (selected by the value of a reference field) and components (packed values
// that expand into other fields). The tables are constant data generated at build time from
// fit-decoder/data (docs/fit-profile.md); nothing is built before main and nothing changes
// them, so any thread may read them.

#include <cstdint>
#include <string_view>

namespace fit
{
class Profile
{
public:
    // Position of a message in mesgs (0 to gcNumMesgs - 1); the enumerators are the message
    // names in capitalised words (Profile::Record is 33). Defined in fit_ProfileMesgIndex.h.
    enum MESG_INDEX : std::uint16_t;

    // Field or sub-field index of something the profile does not hold.
    static constexpr std::uint16_t gcInvalidIndex = 0xFFFF;
    static constexpr std::uint16_t gcNumMesgs = 102;
    // Component target that receives nothing: its bits are skipped.
    static constexpr std::uint8_t gcNoTargetField = 255;

    // A stored value converts to the value in its units as stored ÷ scale − offset.
    struct COMPONENT_ENTRY
    {
        float mScale;
        float mOffset;
        std::uint8_t mFieldNum; // field of the same message receiving the bits, or 255
        std::uint8_t mBits;
        std::uint8_t mAccumulate; // 1: accumulated across messages
    };

    struct REF_VALUE_ENTRY
    {
        std::int32_t mValue;
        std::uint8_t mRefFieldNum;
    };

    struct SUBFIELD_ENTRY
    {
        const REF_VALUE_ENTRY* mRefValues;
        std::string_view mName;
        std::string_view mUnits;
        float mScale;
        float mOffset;
        std::uint8_t mNumRefValues;
        std::uint8_t mType; // FIT base type code
    };

    struct FIELD_ENTRY
    {
        const COMPONENT_ENTRY* mComponents; // null when mNumComponents is 0
        const SUBFIELD_ENTRY* mSubFields;   // null when mNumSubFields is 0
        std::string_view mName;
        std::string_view mUnits;
        float mScale;
        float mOffset;
        std::uint16_t mNumComponents;
        std::uint16_t mNumSubFields;
        std::uint8_t mNum;
        std::uint8_t mType; // FIT base type code
    };

    struct MESG_ENTRY
    {
        const FIELD_ENTRY* mFields;
        std::string_view mName;
        std::uint16_t mNum; // global message number
        std::uint16_t mNumFields;
    };

    // Indexed by MESG_INDEX; not checked.
    static const MESG_ENTRY mesgs[gcNumMesgs];

    // The lookups search linearly in table order; the first match wins. Names compare as
    // exact, case-sensitive byte strings. Absent entries give null or gcInvalidIndex.
    static const MESG_ENTRY* GetMesg(std::uint16_t num);
    static const MESG_ENTRY* GetMesg(std::string_view name);
    static std::uint16_t GetFieldIndex(std::uint16_t mesgNum, std::uint8_t fieldNum);
    // A sub-field name gives the index of the field that holds the sub-field.
    static std::uint16_t GetFieldIndex(std::string_view mesgName, std::string_view fieldName);
    static const FIELD_ENTRY* GetField(std::uint16_t mesgNum, std::uint8_t fieldNum);
    static const FIELD_ENTRY* GetField(std::string_view mesgName, std::string_view fieldName);
    static std::uint16_t GetSubFieldIndex(std::string_view mesgName, std::string_view fieldName,
                                          std::string_view subFieldName);
    static const SUBFIELD_ENTRY* GetSubField(std::uint16_t mesgNum, std::uint8_t fieldNum,
                                             std::uint16_t subFieldIndex);
    static const SUBFIELD_ENTRY* GetSubField(std::string_view mesgName, std::string_view fieldName,
                                             std::string_view subFieldName);
};
} // namespace fit

#include "fit-decoder/fit_ProfileMesgIndex.h"
