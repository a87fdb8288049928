#include "fit-decoder/fit_MesgBroadcaster.h"
#include "fit-decoder/fit_Exception.h"
#include "fit-decoder/tests/fit_FitBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using fit_test::FitBytes;
using fit_test::gcHeartRate;
using fit_test::gcPower;
using fit_test::gcRecord;
using fit_test::gcUint16;
using fit_test::gcUint8;

constexpr std::uint16_t gcLap = 19;
constexpr std::uint8_t gcCadence = 4;

// Writes one line per call: "<kind> <number> <heart rate>".
struct Logger : fit::MesgListener,
                fit::MesgDefinitionListener,
                fit::RecordMesgListener,
                fit::LapMesgListener,
                fit::MesgWithEventListener,
                fit::BufferedRecordMesgListener
{
    explicit Logger(std::vector<std::string>& log, std::string name = "")
        : mLog(log), mName(std::move(name))
    {
    }
    void Write(const std::string& kind, const fit::Mesg& mesg)
    {
        mLog.push_back(mName + kind + " " + std::to_string(mesg.GetNum()) + " " +
                       std::to_string(mesg.GetFieldUINT8Value(gcHeartRate)));
    }
    void OnMesg(fit::Mesg& mesg) override { Write("generic", mesg); }
    void OnMesgDefinition(fit::MesgDefinition& definition) override
    {
        mLog.push_back(mName + "definition " + std::to_string(definition.GetNum()));
    }
    void OnMesg(fit::RecordMesg& mesg) override { Write("record", mesg); }
    void OnMesg(fit::LapMesg& mesg) override { Write("lap", mesg); }
    void OnMesg(fit::MesgWithEvent&) override { mLog.push_back(mName + "event"); }
    void OnMesg(fit::BufferedRecordMesg& mesg) override
    {
        Write("buffered", mesg);
        mLog.back() += " " + std::to_string(mesg.GetFieldUINT8Value(gcCadence));
    }

    std::vector<std::string>& mLog;
    std::string mName;
};

void RegisterAll(fit::MesgBroadcaster& broadcaster, Logger& logger)
{
    broadcaster.AddListener(static_cast<fit::MesgListener&>(logger));
    broadcaster.AddListener(static_cast<fit::MesgDefinitionListener&>(logger));
    broadcaster.AddListener(static_cast<fit::RecordMesgListener&>(logger));
    broadcaster.AddListener(static_cast<fit::LapMesgListener&>(logger));
    broadcaster.AddListener(static_cast<fit::MesgWithEventListener&>(logger));
    broadcaster.AddListener(static_cast<fit::BufferedRecordMesgListener&>(logger));
}

std::string MixedFile()
{
    FitBytes bytes;
    bytes.Definition(0, gcRecord, {{gcHeartRate, 1, gcUint8}, {gcCadence, 1, gcUint8}});
    bytes.Definition(1, gcLap, {{254, 2, gcUint16}});
    bytes.Definition(2, 25, {{0, 1, gcUint8}});
    bytes.Definition(3, 0x7777, {{0, 1, gcUint8}});
    bytes.Definition(4, gcRecord, {{gcHeartRate, 1, gcUint8}});
    bytes.Definition(5, gcRecord, {});
    bytes.Data(0, {100, 80}).Data(1, {1, 0}).Data(2, {7}).Data(3, {7}).Data(4, {101});
    return bytes.File();
}

TEST(FitMesgBroadcaster, DispatchesInFileOrderGenericThenTypedThenBuffered)
{
    std::vector<std::string> log;
    Logger logger(log);
    fit::MesgBroadcaster broadcaster;
    RegisterAll(broadcaster, logger);
    std::istringstream in(MixedFile());
    EXPECT_TRUE(broadcaster.Run(in));
    const std::vector<std::string> expected = {
        "definition 20", "definition 19", "definition 25", "definition 30583", "definition 20",
        // the definition without fields is not announced
        "generic 20 100", "record 20 100", "buffered 20 100 80", "generic 19 255",
        "lap 19 255",                             // the event listener hears nothing
        "generic 65535 255", "generic 65535 255", // 25 and an unknown number: generic only
        "generic 20 101", "record 20 101",
        "buffered 20 101 80", // the running record keeps the cadence
    };
    EXPECT_EQ(log, expected);

    // A second run starts from the last running record.
    log.clear();
    FitBytes next;
    next.Definition(0, gcRecord, {{gcPower, 2, gcUint16}}).Data(0, {1, 0});
    std::istringstream nextIn(next.File());
    EXPECT_TRUE(broadcaster.Run(nextIn));
    EXPECT_EQ(log.back(), "buffered 20 101 80");
}

TEST(FitMesgBroadcaster, RegistrationOrderAndRepeats)
{
    std::vector<std::string> log;
    Logger first(log, "1 ");
    Logger second(log, "2 ");
    fit::MesgBroadcaster broadcaster;
    broadcaster.AddListener(static_cast<fit::RecordMesgListener&>(first));
    broadcaster.AddListener(static_cast<fit::RecordMesgListener&>(second));
    broadcaster.AddListener(static_cast<fit::RecordMesgListener&>(first));
    FitBytes bytes;
    bytes.Definition(0, gcRecord, {{gcHeartRate, 1, gcUint8}}).Data(0, {90});
    std::istringstream in(bytes.File());
    EXPECT_TRUE(broadcaster.Run(in));
    EXPECT_EQ(log,
              (std::vector<std::string>{"1 record 20 90", "2 record 20 90", "1 record 20 90"}));
}

// Changes the heart rate by one and registers a late listener once.
struct Changer : fit::MesgListener, fit::RecordMesgListener
{
    void OnMesg(fit::Mesg& mesg) override
    {
        mesg.SetFieldUINT8Value(gcHeartRate, mesg.GetFieldUINT8Value(gcHeartRate) + 1);
    }
    void OnMesg(fit::RecordMesg& mesg) override
    {
        mesg.SetFieldUINT8Value(gcHeartRate, mesg.GetFieldUINT8Value(gcHeartRate) + 1);
        if (mLate != nullptr)
            mBroadcaster->AddListener(
                static_cast<fit::RecordMesgListener&>(*std::exchange(mLate, nullptr)));
    }
    fit::MesgBroadcaster* mBroadcaster = nullptr;
    Logger* mLate = nullptr;
};

TEST(FitMesgBroadcaster, ListenerChangesReachLaterListenersOfTheMessage)
{
    std::vector<std::string> log;
    Logger logger(log);
    Changer changer;
    fit::MesgBroadcaster broadcaster;
    changer.mBroadcaster = &broadcaster;
    changer.mLate = &logger;
    broadcaster.AddListener(static_cast<fit::MesgListener&>(changer));
    broadcaster.AddListener(static_cast<fit::RecordMesgListener&>(changer));
    broadcaster.AddListener(static_cast<fit::BufferedRecordMesgListener&>(logger));
    FitBytes bytes;
    bytes.Definition(0, gcRecord, {{gcHeartRate, 1, gcUint8}}).Data(0, {90});
    std::istringstream in(bytes.File());
    EXPECT_TRUE(broadcaster.Run(in));
    // generic +1, typed +1; the listener added during the walk is called in it
    EXPECT_EQ(log, (std::vector<std::string>{"record 20 92", "buffered 20 92 255"}));
}

TEST(FitMesgBroadcaster, ABadCrcDeliversEveryMessageThenThrows)
{
    std::vector<std::string> log;
    Logger logger(log);
    fit::MesgBroadcaster broadcaster;
    broadcaster.AddListener(static_cast<fit::MesgListener&>(logger));
    std::string file = MixedFile();
    file.back() = static_cast<char>(file.back() ^ 0x40);
    std::istringstream in(file);
    EXPECT_THROW(broadcaster.Run(in), fit::RuntimeException);
    EXPECT_EQ(log.size(), 5u);
}

TEST(FitMesgBroadcaster, EventBroadcasterPassesOnlyWhatIsBroadcast)
{
    std::vector<std::string> log;
    Logger logger(log);
    fit::MesgWithEventBroadcaster events;
    events.AddListener(logger);
    fit::LapMesg lap{fit::Mesg(gcLap)};
    events.OnMesg(lap);
    EXPECT_TRUE(log.empty());
    events.Broadcast(lap);
    EXPECT_EQ(log, std::vector<std::string>{"event"});
}
} // namespace
