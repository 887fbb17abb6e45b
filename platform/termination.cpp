/*
 * Turns termination signals into an ordinary window close on the event loop. The handler writes
 * one byte into a socket pair, and a notifier on the other end reads it and closes the window. A
 * session-end request runs the caller's check instead.
 */
#include "platform/termination.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
  char c = 1;
  // Nothing else is safe inside a signal handler; the event loop does the rest.
  [[maybe_unused]] ssize_t n = ::write(signalPipe[0], &c, 1);
}

}  // namespace

void CloseOnTerminationRequest(QWidget* window, std::function<bool()> closeCheck) {
  // A negative descriptor means the pair is not made yet; a later call reuses the pair and the
  // handlers.
  if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
  }
  if (signalPipe[1] >= 0) {
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
      char buf[16];
      // An unread byte would fire the notifier again; up to 16 queued signals merge into one
      // close.
      [[maybe_unused]] ssize_t n = ::read(signalPipe[1], buf, sizeof buf);
      window->close();
    });
  }
#ifndef QT_NO_SESSIONMANAGER
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, window,
                   [check = std::move(closeCheck)](QSessionManager& manager) {
                     // Without permission to interact, the check is skipped and nothing is
                     // cancelled.
                     if (!manager.allowsInteraction()) return;
                     bool ok = check();
                     manager.release();
                     if (!ok) manager.cancel();
                   });
#endif
}
