#pragma once
// Reads a FIT file from a byte stream: header, definition and data messages, file CRC.

#include "fit-decoder/fit_Accumulator.h"
#include "fit-decoder/fit_Mesg.h"
#include "fit-decoder/fit_MesgDefinition.h"
#include "fit-decoder/fit_MesgDefinitionListener.h"
#include "fit-decoder/fit_MesgListener.h"

#include <array>
#include <cstdint>
#include <istream>

namespace fit
{
class Decode
{
public:
    Decode();

    // Whether the stream starts with an acceptable file header; never throws a decoding error.
    bool IsFIT(std::istream& file);
    // Whether the whole file decodes and ends with a correct CRC; delivers nothing.
    bool CheckIntegrity(std::istream& file);
    bool Read(std::istream& file, MesgListener& mesgListener);
    bool Read(std::istream& file, MesgListener& mesgListener,
              MesgDefinitionListener& mesgDefinitionListener);
    // True at the end of the file, false when paused; throws RuntimeException.
    bool Resume();
    void Pause() { mPaused = true; }

private:
    enum class STATE
    {
        FILE_HDR,
        RECORD,
        RESERVED1,
        ARCH,
        MESG_NUM_0,
        MESG_NUM_1,
        NUM_FIELDS,
        FIELD_NUM,
        FIELD_SIZE,
        FIELD_TYPE,
        FIELD_DATA,
        TRAILING
    };
    enum RETURN : std::uint8_t
    {
        CONTINUE = 0,
        MESG = 1,
        MESG_DEFINITION = 2,
        END_OF_FILE = 3
    };

    void InitRead(std::istream& file);
    RETURN ReadByte(std::uint8_t data);
    RETURN ReadHeaderByte(std::uint8_t data);
    RETURN ReadRecordHeader(std::uint8_t data);
    RETURN ReadDefinitionByte(std::uint8_t data);
    RETURN ReadFieldByte(std::uint8_t data);
    void StartMesg();
    // Moves the field index past fields of size 0; the message result when none is left.
    RETURN NextDataField();
    void ProcessField(const FieldDefinition& definition);
    void ExpandComponents(Field& field);

    STATE mState = STATE::FILE_HDR;
    std::uint8_t mFileHdrOffset = 0;
    std::uint8_t mFileHdrSize = 0;
    std::uint32_t mFileDataSize = 0;
    std::uint32_t mFileBytesLeft = 3;
    std::uint16_t mCrc = 0;
    Mesg mMesg;
    std::uint8_t mLocalMesgIndex = 0;
    std::array<MesgDefinition, 16> mLocalMesgDefs;
    std::array<std::uint8_t, 16> mArchs{};
    std::uint8_t mNumFields = 0;
    std::uint8_t mFieldIndex = 0;
    std::uint8_t mFieldDataIndex = 0;
    std::uint8_t mFieldBytesLeft = 0;
    std::array<std::uint8_t, 255> mFieldData{};
    std::uint8_t mLastTimeOffset = 0;
    std::uint32_t mTimestamp = 0;
    Accumulator mAccumulator;
    std::istream* mFile = nullptr;
    MesgListener* mMesgListener = nullptr;
    MesgDefinitionListener* mMesgDefinitionListener = nullptr;
    bool mPaused = false;
};
} // namespace fit
