/*
 * Carries a signal into the event loop through a pipe: OnSignal writes a byte, and a notifier
 * owned by the window wakes, empties the pipe and calls close().
 */
#include "app/SignalClose.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>

namespace t555 {
namespace {

// The pipe's write end, for the handler; -1 until the handlers are installed.
volatile sig_atomic_t signal_write_fd = -1;

void OnSignal(int signal_number) {
  // write may change errno under the interrupted code, so the old value is put back.
  const int saved_errno = errno;
  const char byte = static_cast<char>(signal_number);
  if (signal_write_fd >= 0) (void)!write(signal_write_fd, &byte, 1);
  errno = saved_errno;
}

void SetHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

bool CloseOnTerminationSignals(QWidget* window) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  auto* notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [window, fd = fds[0]] {
    char bytes[16];
    // Several signals may have queued bytes; the non-blocking read ends the loop once the pipe is
    // empty.
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
    window->close();
  });
  // With the window gone, the signals take their default action again.
  QObject::connect(notifier, &QObject::destroyed, [fds] {
    // The handler is removed before the descriptors close, so it cannot write to a closed one.
    SetHandler(SIG_DFL);
    if (signal_write_fd == fds[1]) signal_write_fd = -1;
    close(fds[0]);
    close(fds[1]);
  });
  signal_write_fd = fds[1];
  SetHandler(OnSignal);
  return true;
}

}  // namespace t555
