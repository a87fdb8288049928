// At start-up, before main: the protobuf runtime must accept the code protoc generated from
// our schemas, and its log lines go to the application's debug log. The schema files
// themselves register in their generated static initialisers.
#include "WIN/win_DebugServer.h"

#include <google/protobuf/stubs/common.h>
#include <google/protobuf/stubs/logging.h>

#include <string>

namespace
{
const char* LevelName(google::protobuf::LogLevel level)
{
    switch (level)
    {
    case google::protobuf::LOGLEVEL_INFO:
        return "INFO";
    case google::protobuf::LOGLEVEL_WARNING:
        return "WARNING";
    case google::protobuf::LOGLEVEL_ERROR:
        return "ERROR";
    case google::protobuf::LOGLEVEL_FATAL:
        return "FATAL";
    }
    return "?";
}

void WriteToDebugLog(google::protobuf::LogLevel level, const char* file, int line,
                     const std::string& message)
{
    const std::string text = std::string("protobuf ") + LevelName(level) + " " + file + ":" +
                             std::to_string(line) + ": " + message + "\n";
    win::DebugServer().PrintStr(text.c_str());
}

struct ProtocolStartup_t
{
    ProtocolStartup_t()
    {
        GOOGLE_PROTOBUF_VERIFY_VERSION;
        google::protobuf::SetLogHandler(&WriteToDebugLog);
    }
};
const ProtocolStartup_t gcProtocolStartup;
} // namespace
