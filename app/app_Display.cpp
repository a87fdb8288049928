#include "app_Display.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace app
{
namespace
{
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A message Qt gave while the display was being opened.
struct Held_t
{
    QtMsgType type;
    std::string category;
    QString message;
};

std::mutex gHeldLock;
std::vector<Held_t> gHeld;

// Qt ends the program on a fatal message: the only one while the application object is
// made is the platform's failure to start.
void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
    {
        std::fprintf(stderr, "%s\n", DisplayFailureMessage().c_str());
        std::fflush(stderr);
        // Nothing of the half-made application is torn down, and no crash log is written.
        std::_Exit(1);
    }
    const std::lock_guard<std::mutex> lock(gHeldLock);
    gHeld.push_back({type, context.category != nullptr ? context.category : "", message});
}
} // namespace

bool HasDisplay()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

const char* NoDisplayMessage()
{
    return "Kelvane needs a graphical desktop: neither DISPLAY nor WAYLAND_DISPLAY is set. "
           "Start it from a desktop session.";
}

std::string DisplayFailureMessage()
{
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    {
        if (!IsSet(name))
            continue;
        // The value as the user set it, without the control characters a terminal obeys.
        std::string value = std::getenv(name);
        std::erase_if(value, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        named += (named.empty() ? "" : ", ") + std::string(name) + "=\"" + value + "\"";
    }
    return "Kelvane needs a graphical desktop: the display cannot be opened (" + named +
           "). Start it from a desktop session.";
}

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(&WhileOpening);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    // The name the title bars show: after a window's own title, and alone on a box without
    // one, which would otherwise show the program's file name.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kelvane"));
    const std::lock_guard<std::mutex> lock(gHeldLock);
    for (const Held_t& held : gHeld)
    {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
        if (previous != nullptr)
            previous(held.type, context, held.message);
        else
            std::fprintf(stderr, "%s\n", held.message.toLocal8Bit().constData());
    }
    gHeld.clear();
    return application;
}
} // namespace app
