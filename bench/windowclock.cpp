// Times what a person waits for on screen, from outside the program: from a
// program's start or a key to the first drawing of the window that answers it,
// as the X server reports it (the DAMAGE extension tells when a window's
// pixels first change). Nothing inside the program is asked.
//
//   windowclock STEP...
//
// Steps, run in order; each timed one prints one line "LABEL MILLISECONDS":
//   start LABEL PROGRAM  starts PROGRAM (a path, no arguments) and waits for the
//                        first drawing of a window; also prints "LABEL-rss KB",
//                        the program's resident memory at that moment
//   type TEXT            types TEXT into the focused window with xdotool
//   press KEY            presses KEY (an xdotool key name) with xdotool
//   key LABEL KEY        sends KEY and waits for the first drawing of a window
//                        that was not on screen when the key went
//   close LABEL KEY      sends KEY and waits for the focused window to leave
//                        the screen
//   rss LABEL            prints "LABEL KB", the program's resident memory now
//   wait MILLISECONDS    lets time pass, as a person reading what is shown
// Before each key the last window drawn that is still there gets the keyboard
// focus. Timed keys go
// through the XTEST extension, as xdotool sends them, so the clock starts when
// the key reaches the X server. Every wait gives up after 30 seconds.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::seconds(30);

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "windowclock: %s\n", why.c_str());
  std::exit(1);
}

// Windows come and go between a report and the request about them.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    Fail("cannot start " + args[0]);
  return pid;
}

void RunToEnd(const std::vector<std::string>& args) {
  int status = 0;
  if (waitpid(Spawn(args), &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail(args[0] + " failed");
}

class TScreen {
public:
  TScreen() {
    dpy_ = XOpenDisplay(nullptr);
    if (!dpy_) Fail("no X display");
    XSetErrorHandler(IgnoreErrors);
    int error = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(dpy_, &damageEvent_, &error)) Fail("no DAMAGE extension");
    if (!XTestQueryExtension(dpy_, &error, &error, &major, &minor)) Fail("no XTEST extension");
    root_ = DefaultRootWindow(dpy_);
    XSelectInput(dpy_, root_, SubstructureNotifyMask);
    Window r = 0, parent = 0, *children = nullptr;
    unsigned n = 0;
    if (XQueryTree(dpy_, root_, &r, &parent, &children, &n)) {
      for (unsigned i = 0; i < n; ++i) {
        Watch(children[i]);
        XWindowAttributes a;
        if (XGetWindowAttributes(dpy_, children[i], &a) && a.map_state == IsViewable)
          mapped_.insert(children[i]);
      }
      XFree(children);
    }
    XSync(dpy_, False);
  }

  // Waits for the first drawing of a window not in `before`; returns when it came.
  Clock::time_point WaitDrawn(const std::set<Window>& before) {
    const auto deadline = Clock::now() + kLimit;
    for (;;) {
      XEvent e;
      if (!Next(e, deadline)) Fail("no window was drawn in time");
      if (e.type == damageEvent_ + XDamageNotify) {
        const auto* d = reinterpret_cast<XDamageNotifyEvent*>(&e);
        XDamageSubtract(dpy_, d->damage, None, None);
        if (mapped_.count(d->drawable) && !before.count(d->drawable)) {
          const auto at = Clock::now();
          if (verbose_) Describe(d->drawable, "drawn");
          drawn_.push_back(d->drawable);
          return at;
        }
      }
    }
  }

  Clock::time_point WaitGone(Window w) {
    const auto deadline = Clock::now() + kLimit;
    while (mapped_.count(w)) {
      XEvent e;
      if (!Next(e, deadline)) Fail("the window stayed on screen");
    }
    return Clock::now();
  }

  // Gives the last window drawn that is still on screen the keyboard focus, as
  // a window manager would.
  Window FocusLast() {
    while (!drawn_.empty() && !mapped_.count(drawn_.back())) drawn_.pop_back();
    if (drawn_.empty()) Fail("no window to send keys to");
    XSetInputFocus(dpy_, drawn_.back(), RevertToPointerRoot, CurrentTime);
    XSync(dpy_, False);
    return drawn_.back();
  }

  Clock::time_point SendKey(const std::string& name) {
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy_, sym);
    if (!code) Fail("unknown key " + name);
    XTestFakeKeyEvent(dpy_, code, True, CurrentTime);
    XFlush(dpy_);
    const auto at = Clock::now();
    if (verbose_) std::fprintf(stderr, "%.3f key %s\n", Ms(Clock::time_point{}, at), name.c_str());
    XTestFakeKeyEvent(dpy_, code, False, CurrentTime);
    XFlush(dpy_);
    return at;
  }

  std::set<Window> Mapped() const { return mapped_; }

  // Follows the screen for a while.
  void Idle(std::chrono::milliseconds span) {
    const auto until = Clock::now() + span;
    XEvent e;
    while (Next(e, until)) {
      if (e.type == damageEvent_ + XDamageNotify)
        XDamageSubtract(dpy_, reinterpret_cast<XDamageNotifyEvent*>(&e)->damage, None, None);
    }
  }

private:
  void Watch(Window w) { XDamageCreate(dpy_, w, XDamageReportNonEmpty); }

  // With WINDOWCLOCK_VERBOSE set, what happens to which window, on stderr.
  void Describe(Window w, const char* what) {
    char* name = nullptr;
    XFetchName(dpy_, w, &name);
    XWindowAttributes a{};
    XGetWindowAttributes(dpy_, w, &a);
    std::fprintf(stderr, "%.3f %s 0x%lx \"%s\" %dx%d\n", Ms(Clock::time_point{}, Clock::now()), what, w,
                 name ? name : "", a.width, a.height);
    if (name) XFree(name);
  }

  // The next event, keeping track of the windows on screen; false past deadline.
  bool Next(XEvent& e, Clock::time_point deadline) {
    while (!XPending(dpy_)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left.count()) + 1);
    }
    XNextEvent(dpy_, &e);
    switch (e.type) {
      case CreateNotify:
        if (e.xcreatewindow.parent == root_) Watch(e.xcreatewindow.window);
        break;
      case MapNotify:
        mapped_.insert(e.xmap.window);
        if (verbose_) Describe(e.xmap.window, "mapped");
        break;
      case UnmapNotify: mapped_.erase(e.xunmap.window); break;
      case DestroyNotify: mapped_.erase(e.xdestroywindow.window); break;
      default: break;
    }
    return true;
  }

  Display* dpy_ = nullptr;
  Window root_ = 0;
  std::vector<Window> drawn_;  // in the order of their first drawing
  int damageEvent_ = 0;
  std::set<Window> mapped_;
  const bool verbose_ = std::getenv("WINDOWCLOCK_VERBOSE") != nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  TScreen screen;
  pid_t program = 0;
  auto need = [&](size_t i, size_t n) {
    if (i + n >= args.size()) Fail("step " + args[i] + " needs " + std::to_string(n) + " more");
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& step = args[i];
    if (step == "start") {
      need(i, 2);
      if (program) Fail("one program at a time");
      const std::set<Window> before = screen.Mapped();
      const auto t0 = Clock::now();
      program = Spawn({args[i + 2]});
      const auto drawn = screen.WaitDrawn(before);
      const long rss = ResidentKb(program);
      std::printf("%s %.2f\n%s-rss %ld\n", args[i + 1].c_str(), Ms(t0, drawn), args[i + 1].c_str(),
                  rss);
      i += 2;
    } else if (step == "type" || step == "press") {
      need(i, 1);
      screen.FocusLast();
      if (step == "type")
        RunToEnd({"xdotool", "type", "--delay", "10", "--", args[i + 1]});
      else
        RunToEnd({"xdotool", "key", "--delay", "20", args[i + 1]});
      i += 1;
    } else if (step == "key" || step == "close") {
      need(i, 2);
      const Window focused = screen.FocusLast();
      const std::set<Window> before = screen.Mapped();
      const auto t0 = screen.SendKey(args[i + 2]);
      const auto t1 = step == "key" ? screen.WaitDrawn(before) : screen.WaitGone(focused);
      std::printf("%s %.2f\n", args[i + 1].c_str(), Ms(t0, t1));
      i += 2;
    } else if (step == "wait") {
      need(i, 1);
      screen.Idle(std::chrono::milliseconds(std::atoi(args[i + 1].c_str())));
      i += 1;
    } else if (step == "rss") {
      need(i, 1);
      std::printf("%s %ld\n", args[i + 1].c_str(), program ? ResidentKb(program) : -1L);
      i += 1;
    } else {
      Fail("unknown step " + step);
    }
    std::fflush(stdout);
  }
  if (program) {
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
  }
  return 0;
}
