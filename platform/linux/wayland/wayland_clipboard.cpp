#include "platform/linux/wayland/wayland_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "ext-data-control-v1-client.h"
#include "platform/codepage.h"
#include "platform/linux/qt_clipboard.h"  // kOwnContentType
#include "platform/linux/wayland/wayland_connection.h"
#include "platform/linux/wayland/wayland_transfer.h"
#include "platform/secret_memory.h"
#include "wlr-data-control-unstable-v1-client.h"

namespace tellavox {

namespace {

// Reads in flight at once; a burst of copies beyond it drops the oldest unread ones, which
// newer copies have replaced anyway.
constexpr size_t kMaxPending = 16;

// The two protocols differ only in their names: one set of calls for each, and the rest of
// the code is written once over them.
#define TELLAVOX_DATA_CONTROL_CALLS(Name, p)                                                       \
  struct Name {                                                                                    \
    static constexpr const char* kGlobal = #p "_manager_v1";                                       \
    static constexpr const wl_interface* kManagerInterface = &p##_manager_v1_interface;            \
    using Manager = p##_manager_v1;                                                                \
    using Device = p##_device_v1;                                                                  \
    using Offer = p##_offer_v1;                                                                    \
    using Source = p##_source_v1;                                                                  \
    using DeviceListener = p##_device_v1_listener;                                                 \
    using OfferListener = p##_offer_v1_listener;                                                   \
    using SourceListener = p##_source_v1_listener;                                                 \
    static Device* GetDevice(Manager* m, wl_seat* s) {                                             \
      return p##_manager_v1_get_data_device(m, s);                                                 \
    }                                                                                              \
    static Source* CreateSource(Manager* m) { return p##_manager_v1_create_data_source(m); }       \
    static void Destroy(Manager* m) { p##_manager_v1_destroy(m); }                                 \
    static void Destroy(Device* d) { p##_device_v1_destroy(d); }                                   \
    static void Destroy(Offer* o) { p##_offer_v1_destroy(o); }                                     \
    static void Destroy(Source* s) { p##_source_v1_destroy(s); }                                   \
    static void Listen(Device* d, const DeviceListener* l, void* u) {                              \
      p##_device_v1_add_listener(d, l, u);                                                         \
    }                                                                                              \
    static void Listen(Offer* o, const OfferListener* l, void* u) {                                \
      p##_offer_v1_add_listener(o, l, u);                                                          \
    }                                                                                              \
    static void Listen(Source* s, const SourceListener* l, void* u) {                              \
      p##_source_v1_add_listener(s, l, u);                                                         \
    }                                                                                              \
    static void SetSelection(Device* d, Source* s) { p##_device_v1_set_selection(d, s); }          \
    static void AddType(Source* s, const char* mime) { p##_source_v1_offer(s, mime); }             \
    static void Receive(Offer* o, const char* mime, int fd) { p##_offer_v1_receive(o, mime, fd); } \
  };
TELLAVOX_DATA_CONTROL_CALLS(ExtCalls, ext_data_control)
TELLAVOX_DATA_CONTROL_CALLS(WlrCalls, zwlr_data_control)
#undef TELLAVOX_DATA_CONTROL_CALLS

}  // namespace

// What is protocol-neutral: the listener, the changes whose text is being read (reported in
// order once read), and the program's own content.
class WaylandClipboard::Session {
 public:
  Session(WaylandConnection& connection, bool offersSelection)
      : connection_(connection), offersSelection_(offersSelection) {}
  virtual ~Session() = default;
  virtual const char* ProtocolName() const = 0;
  /// Makes a source of `utf8` (with kOwnContentType beside its text types) the selection.
  virtual void Offer(const std::string& utf8) = 0;

  void Watch(std::function<void(const ClipboardChange&)> changed) {
    Forget();
    listener_ = std::move(changed);
  }
  void StopWatching() {
    Forget();
    listener_ = nullptr;
  }
  bool OffersSelection() const { return offersSelection_; }
  void WatchSelection(bool on) { selectionOn_ = on && offersSelection_; }
  void SetText(std::string_view utf8) {
    ownText_ = Utf8ToCp936(utf8);
    ownCurrent_ = true;
    Offer(std::string(utf8));
    connection_.Flush();
  }

 protected:
  /// The selection (primary: the primary selection) is now `offer` (null: cleared, which is
  /// no copy).
  void SelectionChanged(const std::shared_ptr<DataOffer>& offer, bool primary = false) {
    if (!offer || !listener_ || (primary && !selectionOn_)) return;
    const auto& types = offer->MimeTypes();
    auto has = [&](const char* type) {
      return std::find(types.begin(), types.end(), type) != types.end();
    };
    Pending& pending = pending_.emplace_back();
    pending.id = ++lastId_;
    pending.change.selection = primary;
    if (primary && QGuiApplication::clipboard()->ownsSelection()) {
      // Selected in the program's window, which XWayland passed on: nothing to read.
      pending.change.own = true;
      pending.ready = true;
    } else if (!primary && has(kOwnContentType)) {
      // The program's own: its SetText source, or a copy its window made through the
      // toolkit (the word list's table), which carries the same marker type.
      pending.change = {ownCurrent_ ? ownText_ : Text(), true};
      pending.ready = true;
    } else {
      ReadOffered(pending, offer, has(kSecretHintMimeType));
    }
    while (pending_.size() > kMaxPending) DropOldest();
    Report();
  }
  /// The program's latest source has been replaced by someone else's.
  void OwnReplaced() { ownCurrent_ = false; }
  /// Answers a request for the program's own content.
  void Send(std::string utf8, int fd) {
    auto write = std::make_unique<PipeWrite>(fd, std::move(utf8), TransferLimits{}.timeoutMs,
                                             [this, id = ++lastId_] { Sent(id); });
    writes_.push_back({lastId_, std::move(write)});
  }
  WaylandConnection& connection_;

 private:
  struct Pending {
    uint64_t id = 0;
    std::unique_ptr<OfferRead> read;
    std::shared_ptr<DataOffer> offer;  // kept while its hint is read, for the text after it
    ClipboardChange change;
    bool ready = false;
    bool marked = false;  // marked secret by its owner: its text is read only to be remembered
    bool secret = false;  // marked, or a text remembered as secret: never reported
  };

  // A password manager's copy says so in the hint type's value: that is read before any text.
  void ReadOffered(Pending& pending, const std::shared_ptr<DataOffer>& offer, bool hinted) {
    if (!hinted) return ReadText(pending, *offer);
    pending.offer = offer;
    pending.read = std::make_unique<OfferRead>(
        TransferLimits{64, TransferLimits{}.timeoutMs},
        [this, id = pending.id](OfferText hint) { Hinted(id, std::move(hint)); });
    pending.read->StartRaw(*offer, kSecretHintMimeType);
  }
  void ReadText(Pending& pending, DataOffer& offer) {
    pending.read = std::make_unique<OfferRead>(
        TransferLimits{}, [this, id = pending.id](OfferText text) { Read(id, std::move(text)); });
    pending.read->Start(offer);
  }

  void Hinted(uint64_t id, OfferText hint) {
    for (Pending& pending : pending_) {
      if (pending.id != id) continue;
      std::shared_ptr<DataOffer> offer = std::move(pending.offer);
      pending.marked = hint.end == ReadEnd::kComplete && IsSecretHint(hint.utf8);
      pending.read.release()->deleteLater();  // it is inside this callback
      ReadText(pending, *offer);
      return;
    }
    Report();
  }
  struct Write {
    uint64_t id;
    std::unique_ptr<PipeWrite> write;
  };

  void Read(uint64_t id, OfferText text) {
    for (Pending& pending : pending_) {
      if (pending.id != id) continue;
      // Text that could not be read in time (or at all) counts as a copy of no text.
      bool usable = text.end == ReadEnd::kComplete || text.end == ReadEnd::kCut;
      if (pending.marked) {
        secrets_.RememberAndWipe(text.utf8);
        pending.secret = true;
      } else if (usable && secrets_.IsSecret(text.utf8)) {  // put back without its mark
        Wipe(text.utf8);
        pending.secret = true;
      }
      pending.change.text = usable ? Utf8ToCp936(text.utf8) : Text();
      pending.change.noText = text.end == ReadEnd::kNoText;
      pending.ready = true;
      break;
    }
    Report();
  }
  void Report() {
    while (!pending_.empty() && pending_.front().ready) {
      ClipboardChange change = std::move(pending_.front().change);
      bool secret = pending_.front().secret;
      DropOldest();
      if (secret || (change.selection && !selectionOn_)) continue;
      // The listener may stop watching, or watch anew, while it runs.
      auto listener = listener_;
      if (listener) listener(change);
    }
  }
  void DropOldest() {
    // A finished read may be inside its own callback: it goes once the event loop has it
    // back. One still running goes now, so its callback can never come.
    Pending& oldest = pending_.front();
    if (oldest.read && oldest.ready) oldest.read.release()->deleteLater();
    pending_.pop_front();
  }
  void Forget() {
    while (!pending_.empty()) DropOldest();
  }
  void Sent(uint64_t id) {
    auto it =
        std::find_if(writes_.begin(), writes_.end(), [id](const Write& w) { return w.id == id; });
    if (it == writes_.end()) return;
    it->write.release()->deleteLater();
    writes_.erase(it);
  }

  std::function<void(const ClipboardChange&)> listener_;
  std::deque<Pending> pending_;
  std::vector<Write> writes_;
  uint64_t lastId_ = 0;
  Text ownText_;
  bool ownCurrent_ = false;  // the selection may still be the program's own source
  const bool offersSelection_;
  bool selectionOn_ = false;  // the primary selection's changes are reported
  SecretMemory secrets_;      // the clipboard's and the primary selection's
};

namespace {

// One offer of the protocol: its MIME types as they are announced.
template <typename P>
class ProtocolOffer : public DataOffer {
 public:
  ProtocolOffer(typename P::Offer* offer, WaylandConnection& connection)
      : offer_(offer), connection_(connection) {
    static const typename P::OfferListener kListener = {
        [](void* self, typename P::Offer*, const char* mime) {
          static_cast<ProtocolOffer*>(self)->types_.emplace_back(mime);
        }};
    P::Listen(offer_, &kListener, this);
  }
  ~ProtocolOffer() override { P::Destroy(offer_); }
  const std::vector<std::string>& MimeTypes() const override { return types_; }
  void Receive(const std::string& mime, int fd) override {
    P::Receive(offer_, mime.c_str(), fd);
    connection_.Flush();
  }
  typename P::Offer* Proxy() const { return offer_; }

 private:
  typename P::Offer* offer_;
  WaylandConnection& connection_;
  std::vector<std::string> types_;
};

template <typename P>
class ProtocolSession : public WaylandClipboard::Session {
 public:
  ProtocolSession(WaylandConnection& connection, wl_seat* seat, typename P::Manager* manager,
                  bool offersSelection)
      : Session(connection, offersSelection),
        seat_(seat),
        manager_(manager),
        device_(P::GetDevice(manager, seat)) {
    static const typename P::DeviceListener kListener = {
        [](void* self, typename P::Device*, typename P::Offer* offer) {
          auto* session = static_cast<ProtocolSession*>(self);
          session->introduced_.push_back(
              std::make_unique<ProtocolOffer<P>>(offer, session->connection_));
        },
        [](void* self, typename P::Device*, typename P::Offer* offer) {
          auto* session = static_cast<ProtocolSession*>(self);
          session->selection_ = session->Claim(offer);
          session->SelectionChanged(session->selection_);
        },
        [](void* self, typename P::Device*) { static_cast<ProtocolSession*>(self)->Finished(); },
        [](void* self, typename P::Device*, typename P::Offer* offer) {
          auto* session = static_cast<ProtocolSession*>(self);
          session->primary_ = session->Claim(offer);
          session->SelectionChanged(session->primary_, true);
        }};
    P::Listen(device_, &kListener, this);
  }
  ~ProtocolSession() override {
    StopWatching();  // the changes being read let their offers go
    introduced_.clear();
    selection_.reset();
    primary_.reset();
    for (auto& source : sources_) P::Destroy(source.proxy);
    if (device_) P::Destroy(device_);
    P::Destroy(manager_);
    wl_seat_destroy(seat_);
    connection_.Flush();
  }
  const char* ProtocolName() const override { return P::kGlobal; }

  void Offer(const std::string& utf8) override {
    if (!device_) return;
    typename P::Source* source = P::CreateSource(manager_);
    static const typename P::SourceListener kListener = {
        [](void* self, typename P::Source* proxy, const char*, int fd) {
          static_cast<ProtocolSession*>(self)->SendOwn(proxy, fd);
        },
        [](void* self, typename P::Source* proxy) {
          static_cast<ProtocolSession*>(self)->Cancelled(proxy);
        }};
    P::Listen(source, &kListener, this);
    for (const char* type : kTextMimeTypes) P::AddType(source, type);
    P::AddType(source, kOwnContentType);
    sources_.push_back({source, utf8});
    P::SetSelection(device_, source);
  }

 private:
  struct Source {
    typename P::Source* proxy;
    std::string utf8;
  };

  std::unique_ptr<ProtocolOffer<P>> Claim(typename P::Offer* proxy) {
    auto it = std::find_if(introduced_.begin(), introduced_.end(),
                           [proxy](const auto& offer) { return offer->Proxy() == proxy; });
    if (it == introduced_.end()) return nullptr;
    std::unique_ptr<ProtocolOffer<P>> offer = std::move(*it);
    introduced_.erase(it);
    return offer;
  }
  void SendOwn(typename P::Source* proxy, int fd) {
    for (const Source& source : sources_) {
      if (source.proxy == proxy) return Send(source.utf8, fd);
    }
    close(fd);
  }
  void Cancelled(typename P::Source* proxy) {
    auto it = std::find_if(sources_.begin(), sources_.end(),
                           [proxy](const Source& s) { return s.proxy == proxy; });
    if (it == sources_.end()) return;
    if (it + 1 == sources_.end()) OwnReplaced();
    P::Destroy(proxy);
    sources_.erase(it);
  }
  void Finished() {
    std::fprintf(stderr,
                 "TELLAVOX: the compositor ended clipboard control; copies are no "
                 "longer heard\n");
    P::Destroy(device_);
    device_ = nullptr;
  }

  wl_seat* seat_;
  typename P::Manager* manager_;
  typename P::Device* device_;
  std::vector<std::unique_ptr<ProtocolOffer<P>>> introduced_;  // announced, not yet claimed
  // Shared with a change whose text is read after its hint.
  std::shared_ptr<ProtocolOffer<P>> selection_;
  std::shared_ptr<ProtocolOffer<P>> primary_;
  std::vector<Source> sources_;  // the program's own, the newest last
};

struct Globals {
  uint32_t seat = 0, ext = 0, wlr = 0;
  uint32_t wlrVersion = 0;
  bool gtkShell = false;
};

}  // namespace

std::unique_ptr<WaylandClipboard> WaylandClipboard::Connect(int timeoutMs,
                                                            WaylandCompositor* seen) {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  if (!name || !*name) return nullptr;
  auto connection = WaylandConnection::Open(name);
  if (!connection) return nullptr;
  wl_registry* registry = wl_display_get_registry(connection->Display());
  Globals globals;
  static const wl_registry_listener kListener = {
      [](void* data, wl_registry*, uint32_t id, const char* interface, uint32_t version) {
        auto* found = static_cast<Globals*>(data);
        if (!found->seat && std::strcmp(interface, wl_seat_interface.name) == 0) found->seat = id;
        if (std::strcmp(interface, ExtCalls::kGlobal) == 0) found->ext = id;
        if (std::strcmp(interface, WlrCalls::kGlobal) == 0) {
          found->wlr = id;
          found->wlrVersion = version;
        }
        if (std::strcmp(interface, "gtk_shell1") == 0) found->gtkShell = true;
      },
      [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(registry, &kListener, &globals);
  std::unique_ptr<Session> session;
  const bool answered = connection->Roundtrip(timeoutMs);
  if (seen) *seen = WaylandCompositor{answered, globals.gtkShell};
  if (answered && globals.seat && (globals.ext || globals.wlr)) {
    auto* seat =
        static_cast<wl_seat*>(wl_registry_bind(registry, globals.seat, &wl_seat_interface, 1));
    // ext's first version has the primary selection; wlr's has it from version 2.
    if (globals.ext) {
      auto* manager = static_cast<ExtCalls::Manager*>(
          wl_registry_bind(registry, globals.ext, ExtCalls::kManagerInterface, 1));
      session = std::make_unique<ProtocolSession<ExtCalls>>(*connection, seat, manager, true);
    } else {
      const uint32_t version = std::min<uint32_t>(globals.wlrVersion, 2);
      auto* manager = static_cast<WlrCalls::Manager*>(
          wl_registry_bind(registry, globals.wlr, WlrCalls::kManagerInterface, version));
      session =
          std::make_unique<ProtocolSession<WlrCalls>>(*connection, seat, manager, version >= 2);
    }
  }
  wl_registry_destroy(registry);
  // The device's first selection event carries what was there before: no change.
  if (!session || !connection->Roundtrip(timeoutMs)) return nullptr;
  connection->HandleEventsFromEventLoop([] {
    std::fprintf(stderr,
                 "TELLAVOX: the Wayland connection was lost; copies are no longer "
                 "heard\n");
  });
  return std::unique_ptr<WaylandClipboard>(
      new WaylandClipboard(std::move(connection), std::move(session)));
}

WaylandClipboard::WaylandClipboard(std::unique_ptr<WaylandConnection> connection,
                                   std::unique_ptr<Session> session)
    : connection_(std::move(connection)), session_(std::move(session)) {}

WaylandClipboard::~WaylandClipboard() { session_.reset(); }

void WaylandClipboard::Watch(std::function<void(const ClipboardChange&)> changed) {
  session_->Watch(std::move(changed));
}

void WaylandClipboard::StopWatching() { session_->StopWatching(); }

void WaylandClipboard::SetText(std::string_view utf8) { session_->SetText(utf8); }

bool WaylandClipboard::OffersSelection() const { return session_->OffersSelection(); }

void WaylandClipboard::WatchSelection(bool on) { session_->WatchSelection(on); }

const char* WaylandClipboard::ProtocolName() const { return session_->ProtocolName(); }

}  // namespace tellavox
