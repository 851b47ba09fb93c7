#include "platform/linux/x11/x11_selection_reader.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <malloc.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/clipboard.h"
#include "platform/linux/x11/x11_requestor_windows.h"
#include "platform/linux/x11/x11_text_targets.h"
#include "platform/secret_memory.h"

namespace tellavox {

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Take(T* reply) {
  return Reply<T>(reply, &std::free);
}

// Requestor windows at most: one per read waiting for its owner, reused once it has answered.
constexpr size_t kWindows = 8;
// A TARGETS list longer than this is not one.
constexpr size_t kMaxTargetsBytes = 64 * 1024;
// Answers up to this size may be passwords: their copies are zeroed before they are freed.
constexpr size_t kWipedBytes = 4096;
// A text this big leaves freed memory behind worth handing back to the system.
constexpr size_t kLargeBytes = size_t{1} << 20;

}  // namespace

struct X11SelectionReader::State {
  Display* display = nullptr;  // Xlib's view of the connection, for its text conversions
  xcb_connection_t* c = nullptr;
  X11TextTargets texts;
  int stopFd = -1;
  xcb_window_t root = XCB_NONE;
  xcb_window_t listener = XCB_NONE;
  uint8_t xfixesFirstEvent = 0;
  xcb_atom_t selection = XCB_NONE, targets = XCB_NONE, incr = XCB_NONE, property = XCB_NONE,
             marker = XCB_NONE, secretHint = XCB_NONE;
  SelectionLimits limits;
  SelectionSource source;
  std::shared_ptr<SharedSecretMemory> secrets;

  // What one answer put in the read's property.
  struct Property {
    std::string bytes;
    xcb_atom_t type = XCB_NONE;
    uint8_t format = 0;
    bool tooBig = false;  // it held more than was asked for: bytes is empty
    bool empty = true;    // it held nothing (the end of an incremental transfer)
  };

  // One change's read, on a requestor window of its own until the owner's answer to its last
  // request is in (an owner that writes into a window that is gone gets an X error, which
  // ends an Xlib program). Giving up on it only stops its result from being reported.
  struct Read {
    xcb_window_t window = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    Clock::time_point windowBy;  // past it, its window goes even without an answer
    enum class Stage { kTargets, kHint, kText, kIncr } stage = Stage::kTargets;
    bool wanted = true;                  // its result is still to be reported (or remembered)
    bool secret = false;                 // its owner marked it secret: remembered, not reported
    std::vector<xcb_atom_t> candidates;  // text targets still to try, best first
    xcb_atom_t target = XCB_NONE;        // the text target asked for
    xcb_atom_t type = XCB_NONE;          // the type the owner gave the text
    bool own = false;
    bool offeredText = false;  // some text target was offered, or the offer was not listed
    bool wrongType = false;    // some answer to a text target was not text (INTEGER, ATOM)
    std::string data;
  };
  std::vector<Read> reads;                     // the newest last
  std::optional<X11RequestorWindows> windows;  // made at Open, once the root is known
  const std::function<void(SelectionRead)>* report = nullptr;

  ~State() {
    if (display != nullptr) XCloseDisplay(display);  // closes c as well
    if (stopFd >= 0) close(stopFd);
  }

  Read* Find(xcb_window_t window) {
    for (Read& r : reads) {
      if (r.window == window) return &r;
    }
    return nullptr;
  }

  void Handle(const xcb_generic_event_t* ev) {
    uint8_t type = ev->response_type & 0x7F;
    if (type == xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
      auto* e = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(ev);
      // An owner giving the selection up (owner none) leaves what the user copied last where
      // it is on screen.
      if (e->selection == selection && e->owner != XCB_NONE) {
        OwnerChanged(e->timestamp, e->owner);
      }
    } else if (type == XCB_SELECTION_NOTIFY) {
      auto* e = reinterpret_cast<const xcb_selection_notify_event_t*>(ev);
      Read* r = Find(e->requestor);
      if (r != nullptr && e->selection == selection) Answered(*r, e->property);
    } else if (type == XCB_PROPERTY_NOTIFY) {
      auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
      Read* r = Find(e->window);
      if (r != nullptr && r->stage == Read::Stage::kIncr && e->atom == property &&
          e->state == XCB_PROPERTY_NEW_VALUE) {
        IncrChunk(*r);
      }
    }
  }

  void OwnerChanged(xcb_timestamp_t time, xcb_window_t owner) {
    // Older reads are left to finish, unreported; a secret one still has its text taken.
    for (Read& older : reads) {
      if (!older.secret) Forsake(older);
    }
    Read r;
    r.window = TakeWindow();
    r.time = time;
    r.own = source.ownClientMask != 0 && (owner & ~source.ownClientMask) == source.ownClientBase;
    r.windowBy = Clock::now() + limits.answerWait;
    reads.push_back(std::move(r));
    Ask(reads.back(), targets);
  }

  // A window free for a new read. With every window waiting for an owner, the read that has
  // waited longest gives its window up.
  xcb_window_t TakeWindow() {
    if (windows->Full() && !reads.empty()) DestroyWindowOf(reads.front());
    return windows->Take();
  }

  void Ask(const Read& r, xcb_atom_t target) {
    xcb_convert_selection(c, r.window, selection, target, property, r.time);
  }

  // The owner answered a request of `r`; `answer` is where it put the data, or none.
  void Answered(Read& r, xcb_atom_t answer) {
    if (r.stage == Read::Stage::kIncr) return;  // pieces come as property changes
    if (!r.wanted) {
      // Its result is dropped, but an incremental transfer is taken to its end so the owner
      // is not left waiting for it (unless it is too big to be started at all). Eight bytes
      // tell one and its announced size.
      if (answer != XCB_NONE) {
        Property p = ReadProperty(r, 8);
        if (p.type == incr) return StartIncr(r, p);
        DeleteProperty(r);
      }
      return Release(r);
    }
    if (answer == XCB_NONE) {
      if (r.stage == Read::Stage::kTargets) AssumeCommonTargets(r);
      return AskNextText(r);
    }
    switch (r.stage) {
      case Read::Stage::kTargets:
        return Listed(r, TakeProperty(r, kMaxTargetsBytes));
      case Read::Stage::kHint: {
        Property p = ReadProperty(r, 64);
        if (p.type == incr) {
          // A hint too long to be one: the transfer is taken to its end, unreported.
          GiveUp(r, false);
          return StartIncr(r, p);
        }
        DeleteProperty(r);
        // A password: its text is read only to be remembered, and nobody hears of it.
        r.secret = IsSecretHint(p.bytes);
        return AskNextText(r);
      }
      case Read::Stage::kText: {
        Property p = ReadProperty(r, limits.bytes);
        if (p.type == incr) return StartIncr(r, p);
        DeleteProperty(r);
        if (!IsText(p)) {
          r.wrongType = true;
          return AskNextText(r);
        }
        r.type = p.type;
        return Finish(r, p.tooBig ? std::string() : std::move(p.bytes));
      }
      case Read::Stage::kIncr:
        return;
    }
  }

  // The owner's TARGETS answer: what it offers.
  void Listed(Read& r, const Property& p) {
    if (p.tooBig || p.type == incr || p.format != 32 || p.bytes.size() % 4 != 0) {
      AssumeCommonTargets(r);
      return AskNextText(r);
    }
    std::vector<xcb_atom_t> offered(p.bytes.size() / 4);
    std::copy_n(p.bytes.data(), p.bytes.size(), reinterpret_cast<char*>(offered.data()));
    auto has = [&](xcb_atom_t a) {
      return std::find(offered.begin(), offered.end(), a) != offered.end();
    };
    r.own = r.own || has(marker);
    for (xcb_atom_t a : texts.Asked()) {
      if (has(a)) r.candidates.push_back(a);
    }
    r.offeredText = !r.candidates.empty();
    if (has(secretHint)) {
      r.stage = Read::Stage::kHint;
      return Ask(r, secretHint);
    }
    AskNextText(r);
  }

  // Owners that cannot list their targets may still hand out text.
  void AssumeCommonTargets(Read& r) {
    r.candidates = texts.Asked();
    r.offeredText = true;
  }

  bool IsText(const Property& p) const { return texts.IsText(p.type, p.format); }

  void AskNextText(Read& r) {
    if (r.candidates.empty()) return Finish(r, "");
    r.target = r.candidates.front();
    r.candidates.erase(r.candidates.begin());
    r.stage = Read::Stage::kText;
    Ask(r, r.target);
  }

  // An owner answered with an incremental transfer, whose first four bytes announce a lower
  // bound of its size. One announced bigger than the size bound is not started: an owner
  // that serves one transfer at a time is free for the next program's paste at once, and the
  // window goes, so the owner never hears from it again. Any other is started by deleting
  // the property, and taken to its end.
  void StartIncr(Read& r, const Property& p) {
    uint32_t announced = 0;
    if (p.bytes.size() >= 4) std::copy_n(p.bytes.data(), 4, reinterpret_cast<char*>(&announced));
    if (announced > limits.bytes) {
      GiveUp(r, false);
      return DestroyWindowOf(r);
    }
    DeleteProperty(r);
    r.stage = Read::Stage::kIncr;
    if (r.wanted) r.data.reserve(announced);
  }

  // An incremental transfer put its next piece; an empty one ends it. Each other piece is
  // deleted, which asks for the next; the empty one is left: the owner is done, and its
  // deletion would reach an owner that serves another program's transfer by now as if that
  // program had taken a piece.
  void IncrChunk(Read& r) {
    if (!r.wanted) {
      // Dropped as it comes, unread, so the owner goes on to its end.
      if (ReadProperty(r, 0).empty) return Release(r);
      return DeleteProperty(r);
    }
    Property p = ReadProperty(r, limits.bytes - r.data.size());
    if (p.empty) return Finish(r, std::move(r.data));
    DeleteProperty(r);
    if (r.data.empty() && !IsText(p)) {
      r.wrongType = true;
      return GiveUp(r, true);
    }
    if (p.tooBig) return GiveUp(r, false);
    r.type = p.type;
    r.data += p.bytes;
    if (r.secret) Wipe(p.bytes);
  }

  // Reads the read's property and deletes it.
  Property TakeProperty(const Read& r, size_t maxBytes) {
    Property p = ReadProperty(r, maxBytes);
    DeleteProperty(r);
    return p;
  }

  // An owner waits for the deletion: of an incremental transfer's announcement to start it,
  // of each piece to send the next.
  void DeleteProperty(const Read& r) { xcb_delete_property(c, r.window, property); }

  // Reads the read's property, up to `maxBytes` of it, and leaves it where it is.
  Property ReadProperty(const Read& r, size_t maxBytes) {
    // One word past the bound tells a property that fits from one that does not.
    auto words = static_cast<uint32_t>(std::min<size_t>(maxBytes / 4 + 1, UINT32_MAX / 4));
    auto reply = Take(xcb_get_property_reply(
        c, xcb_get_property(c, 0, r.window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
        nullptr));
    Property p;
    if (!reply) return p;
    p.type = reply->type;
    p.format = reply->format;
    auto length = static_cast<size_t>(xcb_get_property_value_length(reply.get()));
    p.empty = length == 0 && reply->bytes_after == 0;
    p.tooBig = reply->bytes_after > 0 || length > maxBytes;
    auto* value = static_cast<char*>(xcb_get_property_value(reply.get()));
    if (!p.tooBig) p.bytes.assign(value, length);
    // It may be a password: a small answer leaves no copy behind in freed memory.
    if (length <= kWipedBytes) Wipe(value, length);
    return p;
  }

  // The owner's last answer is in: the text is reported, or remembered when it is secret.
  void Finish(Read& r, std::string bytes) {
    const bool large = bytes.size() > kLargeBytes;
    std::string utf8 = texts.ToUtf8(r.target, r.type, std::move(bytes));
    if (r.secret) {
      secrets->RememberAndWipe(utf8);
      return Release(r);
    }
    if (secrets->IsSecret(utf8)) {  // a password put back without its mark
      Wipe(utf8);
      return Release(r);
    }
    SelectionRead result;
    result.utf8 = std::move(utf8);
    result.own = r.own;
    result.noText = !r.offeredText || (r.wrongType && result.utf8.empty());
    Release(r);
    (*report)(std::move(result));
    if (large) malloc_trim(0);  // a huge text's buffers go back to the system
  }

  // The read's result is no longer wanted: a newer change came.
  void Forsake(Read& r) {
    r.wanted = false;
    if (r.secret) Wipe(r.data);
    std::string().swap(r.data);  // what was taken so far goes at once
  }

  // Gives up on a read that is still waiting for its owner: it counts as a change of no text
  // (`noText`: the owner handed out something that is not text; else it may well hold text,
  // which is too big), and its window waits on.
  void GiveUp(Read& r, bool noText) {
    if (!r.wanted) return;
    bool secret = r.secret;
    Forsake(r);
    if (secret) return;
    SelectionRead result;
    result.own = r.own;
    result.noText = noText;
    (*report)(std::move(result));
  }

  // The owner's last answer is in: the window is free for another read, unless it took an
  // incremental transfer. That owner listens to the window's property changes from then on
  // (xclip takes any deletion there for one by the program it serves now): the window goes.
  void Release(Read& r) {
    if (r.stage == Read::Stage::kIncr) return DestroyWindowOf(r);
    windows->Give(r.window);
    Erase(r);
  }

  // The owner never answered within the long bound: its window goes.
  void DestroyWindowOf(Read& r) {
    windows->Destroy(r.window);
    Erase(r);
  }

  void Erase(Read& r) {
    auto it = std::find_if(reads.begin(), reads.end(),
                           [&](const Read& x) { return x.window == r.window; });
    reads.erase(it);
  }

  // Reads whose owner never answered within the long bound lose their window, unreported:
  // an owner that has not answered has not said that it holds no text.
  void EndOverdue() {
    Clock::time_point now = Clock::now();
    for (size_t i = 0; i < reads.size();) {
      Read& r = reads[i];
      if (now >= r.windowBy) {
        Forsake(r);
        DestroyWindowOf(r);
      } else {
        ++i;
      }
    }
  }

  // When the loop must wake up next for a time bound; max when nothing waits.
  Clock::time_point NextBound() const {
    Clock::time_point next = Clock::time_point::max();
    for (const Read& r : reads) next = std::min(next, r.windowBy);
    return next;
  }

  void EndAll() {
    while (!reads.empty()) DestroyWindowOf(reads.back());
    windows->DestroySpare();
  }
};

X11SelectionReader::X11SelectionReader(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11SelectionReader::~X11SelectionReader() = default;

std::unique_ptr<X11SelectionReader> X11SelectionReader::Open(const std::string& display,
                                                             const std::string& ownMarker,
                                                             SelectionLimits limits,
                                                             SelectionSource source) {
  auto s = std::make_unique<State>();
  s->limits = limits;
  s->secrets = source.secrets ? source.secrets : std::make_shared<SharedSecretMemory>();
  s->source = std::move(source);
  // Through Xlib, whose text conversions (COMPOUND_TEXT) need its Display; the events are
  // xcb's.
  s->display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
  if (s->display == nullptr) return nullptr;
  s->c = XGetXCBConnection(s->display);
  s->texts.display = s->display;
  XSetEventQueueOwner(s->display, XCBOwnsEventQueue);
  if (xcb_connection_has_error(s->c)) return nullptr;
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(s->c, &xcb_xfixes_id);
  if (xfixes == nullptr || !xfixes->present) return nullptr;
  s->xfixesFirstEvent = xfixes->first_event;
  // XFixes answers requests only after its version has been asked.
  if (!Take(xcb_xfixes_query_version_reply(s->c, xcb_xfixes_query_version(s->c, 2, 0), nullptr))) {
    return nullptr;
  }
  int screen = XDefaultScreen(s->display);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(s->c));
  for (int i = 0; i < screen && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem == 0) return nullptr;
  s->root = it.data->root;
  s->windows.emplace(s->c, s->root, kWindows);

  // Interned through Xlib, so that its own atom cache holds those its conversions look up.
  const char* names[] = {s->source.name.c_str(),
                         "TARGETS",
                         "UTF8_STRING",
                         "text/plain;charset=utf-8",
                         "TEXT",
                         "COMPOUND_TEXT",
                         "text/plain",
                         "C_STRING",
                         "INCR",
                         "_TELLAVOX_SELECTION",
                         ownMarker.c_str(),
                         kSecretHintMimeType};
  X11TextTargets& t = s->texts;
  xcb_atom_t* atoms[] = {&s->selection, &s->targets,     &t.utf8String, &t.textPlainUtf8,
                         &t.text,       &t.compoundText, &t.textPlain,  &t.cString,
                         &s->incr,      &s->property,    &s->marker,    &s->secretHint};
  static_assert(std::size(names) == std::size(atoms));
  Atom interned[std::size(names)];
  if (!XInternAtoms(s->display, const_cast<char**>(names), static_cast<int>(std::size(names)),
                    False, interned)) {
    return nullptr;
  }
  for (size_t i = 0; i < std::size(names); ++i) *atoms[i] = static_cast<xcb_atom_t>(interned[i]);

  s->listener = xcb_generate_id(s->c);
  xcb_create_window(s->c, 0, s->listener, s->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  // Only a new owner is a copy: the owner's window or client going away is not asked for.
  xcb_xfixes_select_selection_input(s->c, s->listener, s->selection,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
  // A round trip: once it is back, the server tells us of every later change.
  if (!Take(xcb_get_input_focus_reply(s->c, xcb_get_input_focus(s->c), nullptr))) return nullptr;

  s->stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (s->stopFd < 0) return nullptr;
  return std::unique_ptr<X11SelectionReader>(new X11SelectionReader(std::move(s)));
}

void X11SelectionReader::Run(const std::function<void(SelectionRead)>& report) {
  State& s = *state_;
  s.report = &report;
  int fd = xcb_get_file_descriptor(s.c);
  for (;;) {
    while (xcb_generic_event_t* ev = xcb_poll_for_event(s.c)) {
      s.Handle(ev);
      std::free(ev);
    }
    if (xcb_connection_has_error(s.c)) break;
    size_t before = s.reads.size();
    s.EndOverdue();
    if (s.reads.size() != before) continue;
    xcb_flush(s.c);
    // A flush can read too, queuing events that poll() would not see.
    if (xcb_generic_event_t* ev = xcb_poll_for_queued_event(s.c)) {
      s.Handle(ev);
      std::free(ev);
      continue;
    }
    int timeout = -1;
    if (Clock::time_point next = s.NextBound(); next != Clock::time_point::max()) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
      timeout = static_cast<int>(std::clamp<int64_t>(left.count(), 1, INT32_MAX));
    }
    pollfd fds[] = {{fd, POLLIN, 0}, {s.stopFd, POLLIN, 0}};
    int n = poll(fds, 2, timeout);
    if (n < 0 && errno != EINTR) break;
    if (fds[1].revents != 0) break;
  }
  s.EndAll();
  xcb_flush(s.c);
  s.report = nullptr;
}

void X11SelectionReader::Stop() {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = write(state_->stopFd, &one, sizeof one);
}

}  // namespace tellavox
