// SIGTERM and SIGINT (a logout, `kill`, Ctrl-C in the terminal) close the main window the way its
// close box does: the simulations are cancelled, their workers joined and their folders removed
// before the program ends. The signal handler only writes a byte to a pipe; the window is closed
// from the event loop.
#pragma once

class QWidget;

namespace t555 {

// Installs the handlers; every later SIGTERM or SIGINT closes `window`. When the window is
// destroyed the signals take their default action again. Returns false (and changes nothing) when
// the pipe could not be made.
bool CloseOnTerminationSignals(QWidget* window);

}  // namespace t555
