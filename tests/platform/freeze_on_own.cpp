// Preloaded (LD_PRELOAD) into a real clipboard owner such as xclip or xsel: right after the
// program has taken the CLIPBOARD selection, and the server has seen it, the program stops
// itself (SIGSTOP) as a program that freezes at that moment does, until the test sends
// SIGCONT. The requests for its content wait meanwhile. Only its first taking freezes.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>

extern "C" int XSetSelectionOwner(Display* display, Atom selection, Window owner, Time time) {
  using Real = int (*)(Display*, Atom, Window, Time);
  static auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "XSetSelectionOwner"));
  static bool frozen = false;
  int rc = real(display, selection, owner, time);
  if (!frozen && owner != None && selection == XInternAtom(display, "CLIPBOARD", True)) {
    frozen = true;
    XSync(display, False);  // the server has made it the owner, and told the watchers
    raise(SIGSTOP);
  }
  return rc;
}
