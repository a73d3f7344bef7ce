// The desktop program: reads the command line and runs the application in a window or headless.
#include "engine/core/Log.h"
#include "platform/desktop/Host.h"
#include "platform/desktop/SampleApp.h"

int main(int argc, char** argv) {
    eng::platformLog(eng::LogLevel::Debug, "main", "wrimble %s starting", WRIMBLE_VERSION);
    desktop::HostOptions options;
    if (const int status = desktop::readCommandLine(argc, argv, options); status >= 0) return status;
    desktop::SampleApp app;
    return desktop::runHost(options, app);
}
