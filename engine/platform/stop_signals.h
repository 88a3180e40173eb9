// The process signals that end a run.
//
// SIGINT, SIGTERM and SIGHUP (the terminal closed) all ask the run to stop: the
// handler only sets a flag, and the app loop ends through its normal quit, which
// saves. SIGPIPE is ignored, so a log or output pipe closed early makes its writes
// fail quietly instead of killing the game with unsaved progress.
//
//   engine::InstallStopSignals(OnStopSignal);   // OnStopSignal sets the loop's flag
#pragma once

namespace engine {

using StopSignalHandler = void (*)(int);

void InstallStopSignals(StopSignalHandler handler);

}  // namespace engine
