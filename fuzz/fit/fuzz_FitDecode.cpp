// Checks and decodes arbitrary bytes as a FIT file, reading every field of every message
// through every typed getter; only the decoder's own error may leave.
#include "fuzz_Target.h"

#include "fit-decoder/fit_Decode.h"
#include "fit-decoder/fit_Exception.h"
#include "fit-decoder/fit_MesgBroadcaster.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
// Walks the fields by position but reads them by field number, since the typed getters take the
// number. The values read are dropped: the point is to run the conversions, not to check what they
// give.
void ReadFields(const fit::Mesg& mesg)
{
    for (std::uint16_t i = 0; i < mesg.GetNumFields(); ++i)
    {
        const std::uint8_t num = mesg.GetFieldByIndex(i)->GetNum();
        // One index past the last value as well; wider than the 8-bit count so a field of 255
        // values still ends the loop.
        const unsigned values = mesg.GetFieldNumValues(num, fit::activeSubFieldIndex);
        // A field of 2 values is read at indexes 0, 1 and 2, each for the main field and the
        // active subfield: 3 * 2 * 14 getters = 84 calls.
        for (unsigned index = 0; index <= values; ++index)
            for (const std::uint16_t sub : {fit::mainFieldIndex, fit::activeSubFieldIndex})
            {
                const auto v = static_cast<std::uint8_t>(index);
                // Every getter is called whatever type the field has, so conversions between
                // unlike types run as well.
                mesg.GetFieldENUMValue(num, v, sub);
                mesg.GetFieldBYTEValue(num, v, sub);
                mesg.GetFieldSINT8Value(num, v, sub);
                mesg.GetFieldUINT8Value(num, v, sub);
                mesg.GetFieldUINT8ZValue(num, v, sub);
                mesg.GetFieldSINT16Value(num, v, sub);
                mesg.GetFieldUINT16Value(num, v, sub);
                mesg.GetFieldUINT16ZValue(num, v, sub);
                mesg.GetFieldSINT32Value(num, v, sub);
                mesg.GetFieldUINT32Value(num, v, sub);
                mesg.GetFieldUINT32ZValue(num, v, sub);
                mesg.GetFieldFLOAT32Value(num, v, sub);
                mesg.GetFieldFLOAT64Value(num, v, sub);
                mesg.GetFieldSTRINGValue(num, v, sub);
            }
    }
}

// One object stands in for all twelve listener interfaces. The OnMesg overloads differ only in
// their parameter type, so a new message kind needs a base here, an overload below and an Add call
// in the target.
struct Reader : fit::MesgListener,
                fit::MesgDefinitionListener,
                fit::MesgWithEventListener,
                fit::BufferedRecordMesgListener,
                fit::LocationMesgListener,
                fit::RecordMesgListener,
                fit::CourseMesgListener,
                fit::SessionMesgListener,
                fit::LapMesgListener,
                fit::EventMesgListener,
                fit::ActivityMesgListener,
                fit::LengthMesgListener
{
    void OnMesg(fit::Mesg& mesg) override { ReadFields(mesg); }
    void OnMesgDefinition(fit::MesgDefinition& definition) override { definition.GetNumFields(); }
    void OnMesg(fit::MesgWithEvent& mesg) override { mesg.GetTimestamp(); }
    void OnMesg(fit::BufferedRecordMesg& mesg) override { ReadFields(mesg); }
    void OnMesg(fit::LocationMesg& mesg) override { ReadFields(mesg); }
    void OnMesg(fit::RecordMesg& mesg) override { ReadFields(mesg); }
    void OnMesg(fit::CourseMesg& mesg) override { ReadFields(mesg); }
    void OnMesg(fit::SessionMesg& mesg) override { mesg.GetEventGroup(); }
    void OnMesg(fit::LapMesg& mesg) override { mesg.GetEventType(); }
    void OnMesg(fit::EventMesg& mesg) override { mesg.GetEvent(); }
    void OnMesg(fit::ActivityMesg& mesg) override { mesg.GetTimestamp(); }
    void OnMesg(fit::LengthMesg& mesg) override { mesg.GetEvent(); }
};

// Listener cannot be deduced and must be named in the call. The cast picks one base of Reader;
// passing the Reader itself would fit the AddListener overload of each interface equally well and
// be ambiguous.
template <typename Listener> void Add(fit::MesgBroadcaster& broadcaster, Reader& reader)
{
    broadcaster.AddListener(static_cast<Listener&>(reader));
}
} // namespace

KELVANE_FUZZ_TARGET(FitDecode, data, size)
{
    // Built with an explicit size, so NUL bytes stay in the input and do not end it.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    fit::Decode decode;
    // The results of both checks are ignored on purpose of coverage: bytes that fail them still go
    // on to the decoding below. Both calls stand outside the try block, so an exception from them
    // is not caught here.
    decode.IsFIT(in);
    decode.CheckIntegrity(in);

    // Declared before the broadcaster and so destroyed after it: a reference the broadcaster keeps
    // to a listener stays valid for its whole life.
    Reader reader;
    fit::MesgBroadcaster broadcaster;
    Add<fit::MesgListener>(broadcaster, reader);
    Add<fit::MesgDefinitionListener>(broadcaster, reader);
    Add<fit::MesgWithEventListener>(broadcaster, reader);
    Add<fit::BufferedRecordMesgListener>(broadcaster, reader);
    Add<fit::LocationMesgListener>(broadcaster, reader);
    Add<fit::RecordMesgListener>(broadcaster, reader);
    Add<fit::CourseMesgListener>(broadcaster, reader);
    Add<fit::SessionMesgListener>(broadcaster, reader);
    Add<fit::LapMesgListener>(broadcaster, reader);
    Add<fit::EventMesgListener>(broadcaster, reader);
    Add<fit::ActivityMesgListener>(broadcaster, reader);
    Add<fit::LengthMesgListener>(broadcaster, reader);
    try
    {
        // The listeners must be added before this call, which reads the stream and drives them. A
        // RuntimeException is the expected end for malformed bytes; an exception of an unrelated
        // type leaves the target and counts as a finding.
        broadcaster.Run(in);
    }
    catch (const fit::RuntimeException&)
    {
    }
    return 0;
}
