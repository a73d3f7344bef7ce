// The desktop program: reads the command line, installs the desktop's platform side and runs the game in a
// window or headless.
#include "ApplicationHost.h"
#include "engine/core/Log.h"
#include "platform/desktop/Host.h"
#include "platform/desktop/services/DesktopPlatform.h"

int main(int argc, char** argv) {
    desktop::HostOptions options;
    if (const int status = desktop::readCommandLine(argc, argv, options); status >= 0) return status;
    eng::platformLog(eng::LogLevel::Debug, "main", "wrimble %s starts its application host", WRIMBLE_VERSION);
    // The generated content the game cannot start without; app_etc, the last search path, holds spares.
    const std::string skin = ApplicationHost::chooseResource(static_cast<float>(options.width)).folder;
    if (const int status = desktop::checkResources(options, {skin, "app_sound", "app_xml"}); status >= 0)
        return status;

    desktop::PlatformOptions services;
    services.window = !options.headless;
    services.alertAnswer = options.alertAnswer;
    desktop::DesktopPlatform platform(services);
    platform.install();

    ApplicationHost app;
    return desktop::runHost(options, app);
}
