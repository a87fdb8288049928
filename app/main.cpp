// Kelvane: the wizard that puts the user's own points of interest on a device or into a
// folder.

#include "app_AppController.h"
#include "app_BadProductAlert.h"
#include "app_BuildLeftovers.h"
#include "app_Dialogs.h"
#include "app_Display.h"
#include "app_FailureNote.h"
#include "app_Launch.h"
#include "app_MapProducts.h"
#include "app_PoiBuilder.h"
#include "app_PoiSender.h"
#include "app_QuitSignals.h"
#include "app_RouteProfiles.h"
#include "app_TempFolder.h"
#include "app_Texts.h"
#include "app_UnsavedSettings.h"
#include "app_UpdateQuery.h"
#include "app_Version.h"

#include "ERR/err_CrashHandler.h"
#include "GUI/gui_MainRunLoopDriver.h"
#include "MIC/mic_MapSetEdits.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/map/mpl_CustomDrawTypesCache.h"
#include "OCS/linux/login/ocs_LoginManagerMenuController.h"
#include "OCS/linux/login/ocs_LoginWindowBridge.h"
#include "OCS/ocs_SignedInUser.h"
#include "ODX/linux/iom_VolumeNotifier.h"
#include "OFI/ofi_AppDatabase.h"
#include "OFI/ofi_TripDays.h"
#include "Pentavel/pv_ErrorReportController.h"
#include "WIN/linux/win_LinuxRegistryStore.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace
{
// Where a quit signal came: ended as that signal ends a program, for the one that sent it.
void EndOnQuitSignal()
{
    if (const int signal = app::QuitSignal(); signal != 0)
    {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

// The wizard from the opening of the display to the end of its event loop; temp receives the
// application's temporary folder, which the wizard does not open without.
int RunWizard(int& argc, char** argv, std::wstring& temp)
{
    const std::unique_ptr<QApplication> application = app::OpenDisplay(argc, argv);
    // Docks and task switchers take the name and icon from the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.orvelt.Kelvane"));
    app::GroupDigitsWithoutALanguage();
    app::QuitOnSignals();
    app::QtDialogs_t dialogs;
    // Every build goes through the temporary folder: one that cannot be used is told now,
    // not after the user has walked the whole road.
    const std::optional<std::wstring> usable = app::UsableTempFolder(dialogs);
    if (!usable)
        return 1;
    temp = *usable;
    // The settings go on in memory when they cannot be written; the user is told once.
    const app::UnsavedSettingsBox_t unsavedSettings(win::LinuxRegistryStore(), dialogs);
    // What failed after the last run's quit, when no one could read its last page.
    app::TellFailureOfLastRun(dialogs);
    // What the builds of runs that were killed left behind.
    app::RemoveBuildLeftovers(temp, false);
    // A broken map installation is told in a box before the program ends.
    app::InstallBadProductAlert();
    // Error and usage reports and devices' map-set files name the installed map products.
    app::InstallMapProductProviders();
    // Map products on disk open through our own storage of bundles and IMG images.
    mpl::RegisterStandardStrategies();
    // The usage reports tell custom-drawn map families through the cache of custom draw types.
    mpl::InitializeCustomDrawTypes();
    // The error reports and the usage-reporting permission ask the update service through it.
    app::UpdateQuery_t updateQuery;
    pv::SetUpdateQuery(&updateQuery);
    // Route records, GPX documents and devices ask the stored route profiles.
    app::InstallRouteProfiles();
    // Devices build and plan their map images through the map image builder.
    mic::InstallMapImageServices();
    // Adventures keep their packages below the data store's version folder and read the
    // geocache visits of its database.
    ofi::InstallAppDatabaseHooks();
    // Removing a trip day and dropping waypoints onto one go through the trip planner.
    ofi::InstallTripDayHooks();
    // The login manager signs users in to the account service through our login window;
    // adventures ask it who is signed in.
    ocs::InstallLoginWindow();
    ocs::InstallSignedInUserHook();
    // The builder's and the sender's answers arrive through the main run loop.
    gui::MainRunLoopDriver_t driver;
    app::AppServices_t services;
    services.makeBuilder = app::PoiBuilderMaker();
    services.makeSender = app::PoiSenderMaker();
    services.dialogs = &dialogs;
    services.reportException = app::ReportStepException;
    services.exit = [](int status) { QApplication::exit(status); };
    // The display's end ends the program inside the event loop (app_QuitAtExit.h): once the
    // work has answered, the end main gives below; without a signal, exit's own status (1).
    services.endAtExit = [&temp]
    {
        app::RemoveBuildLeftovers(temp, true);
        EndOnQuitSignal();
    };
    app::AppController controller(std::move(services));
    // Mounted and unmounted volumes refresh the shown device list.
    iom::VolumeNotifier_t volumes([&controller] { controller.updateConnectedDevices(); });
    controller.Window().show();
    // The account menu, once the window shows: it makes the login manager, which checks a
    // stored account in the background.
    ocs::OCSLoginManagerMenuController accountMenu(*controller.Widgets().mMenuBar);
    accountMenu.applicationDidFinishLaunching();
    // Usage reporting and the crash offer once the window shows; the last report at quit.
    app::ApplicationDidFinishLaunching();
    QObject::connect(application.get(), &QCoreApplication::aboutToQuit,
                     &app::ApplicationWillTerminate);
    QObject::connect(application.get(), &QCoreApplication::aboutToQuit,
                     [] { pv::SetUpdateQuery(nullptr); });
    // A signal during the questions at launch ended their loops, not the one to come.
    if (app::QuitSignal() != 0)
        QTimer::singleShot(0, application.get(), &QCoreApplication::quit);
    return QApplication::exec();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
    {
        const app::VersionReport_t report = app::VersionReport();
        std::fputs(report.mText.c_str(), report.mResourcesFound ? stdout : stderr);
        return report.mResourcesFound ? 0 : 1;
    }
    // Qt would abort without a display: say what is missing instead.
    if (!app::HasDisplay())
    {
        std::fprintf(stderr, "%s\n", app::NoDisplayMessage());
        return 1;
    }
    // A crash leaves its log for the next start to offer.
    err::InstallCrashHandler();
    std::wstring temp;
    const int status = RunWizard(argc, argv, temp);
    // What a build left: the builder is gone now, and a quit waited for its build's answer, so
    // that its thread writes no file after this.
    if (!temp.empty())
        app::RemoveBuildLeftovers(temp, true);
    EndOnQuitSignal();
    return status;
}
