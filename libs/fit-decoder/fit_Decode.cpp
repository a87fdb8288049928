#include "fit-decoder/fit_Decode.h"

#include "fit-decoder/fit_BaseTypes.h"
#include "fit-decoder/fit_CRC.h"
#include "fit-decoder/fit_Exception.h"

#include <algorithm>
#include <string>

namespace fit
{
namespace
{
constexpr std::uint8_t gcProtocolMajorVersionMax = 1;
constexpr std::uint8_t gcHeaderSizeMin = 8; // the data size ends at byte 7
constexpr std::uint8_t gcSignature[4] = {0x2E, 0x46, 0x49, 0x54};
constexpr std::uint8_t gcTimestampFieldNum = 253;
constexpr std::uint8_t gcCompressedHeader = 0x80;
constexpr std::uint8_t gcDefinitionHeader = 0x40;
constexpr std::uint8_t gcEndianFlag = 0x80;
constexpr std::uint8_t gcBaseTypeMask = 0x1F;
constexpr std::uint8_t gcArchBigEndian = 1;
constexpr std::uint16_t gcUndefinedMesg = 0xFFFF;
constexpr std::uint8_t gcNoTarget = 255;

[[noreturn]] void Fail(const std::string& text)
{
    throw RuntimeException("FIT decode error: " + text);
}

[[noreturn]] void FailSignature()
{
    Fail("File header signature mismatch.  File is not FIT.");
}
} // namespace

Decode::Decode()
{
    for (std::uint8_t i = 0; i < mLocalMesgDefs.size(); ++i)
        mLocalMesgDefs[i].SetLocalNum(i);
}

void Decode::InitRead(std::istream& file)
{
    mState = STATE::FILE_HDR;
    mFileHdrOffset = 0;
    mCrc = 0;
    mFileBytesLeft = 3;
    mLastTimeOffset = 0;
    file.clear();
    file.seekg(0, std::ios::beg);
}

bool Decode::IsFIT(std::istream& file)
{
    InitRead(file);
    bool result = false;
    try
    {
        while (mState == STATE::FILE_HDR)
        {
            const int byte = file.get();
            if (byte == std::char_traits<char>::eof())
                break;
            if (ReadByte(static_cast<std::uint8_t>(byte)) != CONTINUE)
                break;
            result = true;
        }
    }
    catch (const RuntimeException&)
    {
        return false;
    }
    return result;
}

bool Decode::CheckIntegrity(std::istream& file)
{
    InitRead(file);
    try
    {
        for (;;)
        {
            const int byte = file.get();
            if (byte == std::char_traits<char>::eof())
                return false;
            if (ReadByte(static_cast<std::uint8_t>(byte)) == END_OF_FILE)
                return true;
        }
    }
    catch (const RuntimeException&)
    {
        return false;
    }
}

bool Decode::Read(std::istream& file, MesgListener& mesgListener)
{
    mFile = &file;
    mMesgListener = &mesgListener;
    mMesgDefinitionListener = nullptr;
    InitRead(file);
    return Resume();
}

bool Decode::Read(std::istream& file, MesgListener& mesgListener,
                  MesgDefinitionListener& mesgDefinitionListener)
{
    mFile = &file;
    mMesgListener = &mesgListener;
    mMesgDefinitionListener = &mesgDefinitionListener;
    InitRead(file);
    return Resume();
}

bool Decode::Resume()
{
    mPaused = false;
    for (;;)
    {
        if (mPaused)
            return false;
        const int byte = mFile == nullptr ? std::char_traits<char>::eof() : mFile->get();
        if (byte == std::char_traits<char>::eof())
            Fail("Unexpected end of input stream.");
        switch (ReadByte(static_cast<std::uint8_t>(byte)))
        {
        case MESG_DEFINITION:
            if (mMesgDefinitionListener != nullptr)
                mMesgDefinitionListener->OnMesgDefinition(mLocalMesgDefs[mLocalMesgIndex]);
            break;
        case MESG:
            if (mMesgListener != nullptr)
                mMesgListener->OnMesg(mMesg);
            break;
        case END_OF_FILE:
            return true;
        case CONTINUE:
            break;
        }
    }
}

Decode::RETURN Decode::ReadByte(std::uint8_t data)
{
    if (mFileBytesLeft > 0)
    {
        mCrc = CRC::Get16(mCrc, data);
        --mFileBytesLeft;
        if (mFileBytesLeft == 0)
        {
            if (mCrc != 0)
                Fail("File CRC failed.");
            return END_OF_FILE;
        }
        if (mFileBytesLeft == 1)
        {
            if (mState != STATE::RECORD)
                Fail("Decoder not in correct state after last data byte in file. Check message "
                     "definitions.");
            return CONTINUE;
        }
    }
    switch (mState)
    {
    case STATE::FILE_HDR:
        return ReadHeaderByte(data);
    case STATE::RECORD:
        return ReadRecordHeader(data);
    case STATE::FIELD_DATA:
        return ReadFieldByte(data);
    case STATE::TRAILING:
        return CONTINUE;
    default:
        return ReadDefinitionByte(data);
    }
}

Decode::RETURN Decode::ReadHeaderByte(std::uint8_t data)
{
    const std::uint8_t offset = mFileHdrOffset++;
    if (offset == 0)
    {
        mFileHdrSize = data;
        mFileBytesLeft = std::uint32_t{data} + 2;
        // Without a data size the file cannot be counted.
        if (data > 0 && data < gcHeaderSizeMin)
            FailSignature();
    }
    else if (offset == 1)
    {
        if (data >= 0x20)
            Fail("Protocol version " + std::to_string(data >> 4) + "." +
                 std::to_string(data & 0x0F) + " not supported.  Must be " +
                 std::to_string(gcProtocolMajorVersionMax) + ".15 or earlier.");
    }
    else if (offset >= 4 && offset < 8)
    {
        if (offset == 4)
            mFileDataSize = data;
        else
            mFileDataSize |= std::uint32_t{data} << (8 * (offset - 4));
    }
    else if (offset >= 8 && offset < 12)
    {
        if (data != gcSignature[offset - 8])
            FailSignature();
    }
    if (static_cast<std::uint8_t>(offset + 1) == mFileHdrSize)
    {
        mFileBytesLeft = mFileDataSize + 2;
        mState = STATE::RECORD;
    }
    return CONTINUE;
}

void Decode::StartMesg()
{
    const MesgDefinition& definition = mLocalMesgDefs[mLocalMesgIndex];
    if (definition.GetNum() == gcUndefinedMesg)
        Fail("Missing FIT message definition for local message number " +
             std::to_string(mLocalMesgIndex) + ".");
    mMesg = Mesg(definition.GetNum());
    mMesg.SetLocalNum(mLocalMesgIndex);
}

Decode::RETURN Decode::NextDataField()
{
    const MesgDefinition& definition = mLocalMesgDefs[mLocalMesgIndex];
    while (mFieldIndex < definition.GetNumFields() &&
           definition.GetFieldByIndex(mFieldIndex)->GetSize() == 0)
        ++mFieldIndex;
    if (mFieldIndex < definition.GetNumFields())
    {
        mState = STATE::FIELD_DATA;
        return CONTINUE;
    }
    mState = STATE::RECORD;
    return MESG;
}

Decode::RETURN Decode::ReadRecordHeader(std::uint8_t data)
{
    mFieldIndex = 0;
    mFieldBytesLeft = 0;
    if (mFileBytesLeft == 0)
    {
        mState = STATE::TRAILING;
        return CONTINUE;
    }
    if ((data & gcCompressedHeader) != 0)
    {
        Field timestamp(Profile::Record, 0);
        const std::uint8_t timeOffset = data & 0x1F;
        mTimestamp += (timeOffset - mLastTimeOffset) & 0x1F;
        mLastTimeOffset = timeOffset;
        timestamp.SetUINT32Value(mTimestamp, 0, mainFieldIndex);
        mLocalMesgIndex = (data >> 5) & 0x03;
        StartMesg();
        mMesg.AddField(timestamp);
        return NextDataField();
    }
    mLocalMesgIndex = data & 0x0F;
    if ((data & gcDefinitionHeader) != 0)
    {
        mState = STATE::RESERVED1;
        return CONTINUE;
    }
    StartMesg();
    return NextDataField();
}

Decode::RETURN Decode::ReadDefinitionByte(std::uint8_t data)
{
    MesgDefinition& definition = mLocalMesgDefs[mLocalMesgIndex];
    switch (mState)
    {
    case STATE::RESERVED1:
        definition.ClearFields();
        mState = STATE::ARCH;
        return CONTINUE;
    case STATE::ARCH:
        mArchs[mLocalMesgIndex] = data;
        mState = STATE::MESG_NUM_0;
        return CONTINUE;
    case STATE::MESG_NUM_0:
        definition.SetNum(data);
        mState = STATE::MESG_NUM_1;
        return CONTINUE;
    case STATE::MESG_NUM_1:
    {
        std::uint16_t num = definition.GetNum() | static_cast<std::uint16_t>(data << 8);
        if (mArchs[mLocalMesgIndex] == gcArchBigEndian)
            num = static_cast<std::uint16_t>((num >> 8) | (num << 8));
        else if (mArchs[mLocalMesgIndex] != 0)
            Fail("Architecture " + std::to_string(mArchs[mLocalMesgIndex]) + " not supported.");
        definition.SetNum(num);
        mState = STATE::NUM_FIELDS;
        return CONTINUE;
    }
    case STATE::NUM_FIELDS:
        mNumFields = data;
        mFieldIndex = 0;
        mState = data == 0 ? STATE::RECORD : STATE::FIELD_NUM;
        return CONTINUE;
    case STATE::FIELD_NUM:
    {
        FieldDefinition field;
        field.SetNum(data);
        definition.AddField(field);
        mState = STATE::FIELD_SIZE;
        return CONTINUE;
    }
    case STATE::FIELD_SIZE:
        definition.GetFieldByIndex(mFieldIndex)->SetSize(data);
        mState = STATE::FIELD_TYPE;
        return CONTINUE;
    default: // field type
        definition.GetFieldByIndex(mFieldIndex)->SetType(data);
        ++mFieldIndex;
        if (mFieldIndex < mNumFields)
        {
            mState = STATE::FIELD_NUM;
            return CONTINUE;
        }
        mState = STATE::RECORD;
        return MESG_DEFINITION;
    }
}

Decode::RETURN Decode::ReadFieldByte(std::uint8_t data)
{
    const MesgDefinition& definition = mLocalMesgDefs[mLocalMesgIndex];
    const FieldDefinition& field = *definition.GetFieldByIndex(mFieldIndex);
    if (mFieldBytesLeft == 0)
    {
        mFieldDataIndex = 0;
        mFieldBytesLeft = field.GetSize();
    }
    mFieldData[mFieldDataIndex++] = data;
    --mFieldBytesLeft;
    if (mFieldBytesLeft > 0)
        return CONTINUE;
    ProcessField(field);
    ++mFieldIndex;
    return NextDataField();
}

void Decode::ProcessField(const FieldDefinition& definition)
{
    const std::uint8_t baseType = definition.GetType() & gcBaseTypeMask;
    if (baseType >= gcNumBaseTypes)
        return;
    const std::uint8_t size = definition.GetSize();
    const std::uint8_t elementSize = baseTypeSizes[baseType];
    if ((definition.GetType() & gcEndianFlag) != 0 && mArchs[mLocalMesgIndex] == gcArchBigEndian)
        for (std::uint8_t start = 0; start + elementSize <= size; start += elementSize)
            std::reverse(mFieldData.begin() + start, mFieldData.begin() + start + elementSize);

    Field field(mMesg.GetNum(), definition.GetNum());
    if (!field.IsValid())
        return;
    field.Read(mFieldData.data(), size);
    if (field.GetNumValues() == 0)
        return;
    if (field.GetNumComponents() > 0)
        ExpandComponents(field);
    mMesg.AddField(field);
    if (definition.GetNum() == gcTimestampFieldNum)
    {
        mTimestamp = field.GetUINT32Value(0, mainFieldIndex);
        mLastTimeOffset = mTimestamp & 0x1F;
    }
}

void Decode::ExpandComponents(Field& field)
{
    std::uint16_t bitOffset = 0;
    for (std::uint16_t i = 0; i < field.GetNumComponents(); ++i)
    {
        const Profile::COMPONENT_ENTRY& component = *field.GetComponent(i);
        if (component.mFieldNum != gcNoTarget)
        {
            Field target(mMesg.GetNum(), component.mFieldNum);
            float value;
            if (target.IsSignedInteger(mainFieldIndex))
            {
                const std::int32_t bits = field.GetBitsSignedValue(bitOffset, component.mBits);
                if (bits == 0x7FFFFFFF)
                    return;
                value = static_cast<float>(bits);
            }
            else
            {
                std::uint32_t bits = field.GetBitsValue(bitOffset, component.mBits);
                if (bits == 0xFFFFFFFFu)
                    return;
                if (component.mAccumulate != 0)
                    bits = mAccumulator.Accumulate(mMesg.GetNum(), field.GetNum(),
                                                   static_cast<std::uint8_t>(i), bits,
                                                   component.mBits);
                value = static_cast<float>(bits);
            }
            value = value / component.mScale - component.mOffset;
            if (mMesg.HasField(component.mFieldNum))
                mMesg.SetFieldFLOAT64Value(
                    component.mFieldNum, value,
                    mMesg.GetFieldNumValues(component.mFieldNum, activeSubFieldIndex),
                    activeSubFieldIndex);
            else
            {
                target.SetFLOAT64Value(value, 0, mainFieldIndex);
                mMesg.AddField(target);
            }
        }
        bitOffset = static_cast<std::uint16_t>(bitOffset + component.mBits);
    }
}
} // namespace fit
