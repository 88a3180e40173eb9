/*
 * Routes three termination signals to one shared handler.
 */
#include "engine/platform/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace engine {

void InstallStopSignals(StopSignalHandler handler) {
    for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(stop, handler);
    }
#ifdef SIGPIPE
    // Writing to a closed pipe then fails with EPIPE instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

}  // namespace engine
