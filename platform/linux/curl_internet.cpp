#include "platform/linux/curl_internet.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

// Why the exchange runs inside SendRequest and ReadFile only hands out a buffer: the one
// caller reads the whole body straight after sending, so streaming would buy nothing but the
// multi interface with pause and resume. One curl_easy_perform keeps every wait under curl's
// own connect, stall and total limits, and copying out of the buffer costs one memcpy per
// chunk. A transfer cut short keeps what arrived, so a reset mid-body still reads its start.

namespace tellavox {
namespace {

using Str = std::optional<std::string>;

Str Copy(const char* s) { return s ? Str(s) : std::nullopt; }

struct Session {
  Str agent;
  uint32_t accessType;
  Str proxy;
  Str proxyBypass;
};

struct Connection {
  Session session;
  std::string host;
  uint16_t port;
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(text[i]) != fold(prefix[i])) return false;
  }
  return true;
}

std::vector<std::string_view> SplitAny(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> items;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find_first_of(separators, start), text.size());
    if (end > start) items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// A proxy list names one server for all schemes ("host:port") or one per scheme
// ("http=host:port https=host:port"), entries separated by spaces or ';'. Nothing when no
// entry serves the scheme: the request then goes direct.
Str ProxyFor(std::string_view list, bool secure) {
  const std::string_view scheme = secure ? "https=" : "http=";
  Str any;
  for (std::string_view entry : SplitAny(list, " ;")) {
    const size_t eq = entry.find('=');
    if (eq == std::string_view::npos) {
      if (!any) any = std::string(entry);
    } else if (StartsWithNoCase(entry, scheme)) {
      any = std::string(entry.substr(eq + 1));
      break;
    }
  }
  if (any && any->find("://") == std::string::npos) any = "http://" + *any;
  return any;
}

// A bypass list ("a.example;*.b.example <local>") in curl's no-proxy form. "<local>" (names
// without a dot) has no curl form; it becomes the loopback names.
std::string NoProxyFor(std::string_view bypass) {
  std::string out;
  for (std::string_view entry : SplitAny(bypass, " ;,")) {
    std::string item(entry);
    if (item == "<local>") item = "localhost,127.0.0.1,::1";
    if (item.starts_with("*.")) item.erase(0, 1);
    if (!out.empty()) out += ',';
    out += item;
  }
  return out;
}

struct Request {
  Session session;
  std::string url;
  std::string verb;
  long httpVersion = CURL_HTTP_VERSION_1_1;
  uint32_t flags = 0;

  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;      // what is sent
  std::string received;  // the response body
  size_t readPosition = 0;
  std::string rawHeaders;  // the header block of the latest response
  bool sent = false;
  bool responded = false;
  bool complete = false;      // the transfer ended without an error
  bool endAtHeaders = false;  // a HEAD that carries a body: see Perform
  bool endedAtHeaders = false;

  Request() = default;
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request() { Release(); }

  void Release() {
    if (easy) curl_easy_cleanup(easy);
    easy = nullptr;
    curl_slist_free_all(headers);
    headers = nullptr;
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<Request*>(user);
  if (request->received.empty()) {
    // One allocation for an announced length instead of a chain of regrowths.
    curl_off_t length = -1;
    curl_easy_getinfo(request->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0 && length <= (curl_off_t{1} << 30)) {
      request->received.reserve(static_cast<size_t>(length));
    }
  }
  request->received.append(data, size * count);
  return size * count;
}

// Each response (a redirect, an interim 100) starts anew, so the block is the final one's.
// Lines end in CR LF whatever the server sent.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<Request*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) request->rawHeaders.clear();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  request->rawHeaders.append(line);
  request->rawHeaders.append("\r\n");
  if (line.empty() && request->endAtHeaders) {
    long status = 0;
    curl_easy_getinfo(request->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200) {
      request->endedAtHeaders = true;
      return 0;  // ends the transfer: a HEAD answer has no body to wait for
    }
  }
  return size * count;
}

// Header text of CR LF separated lines as a curl list. "Name:" with nothing after it would
// tell curl to drop a header of its own; "Name;" sends the line with an empty value.
curl_slist* HeaderList(std::string_view text) {
  curl_slist* list = nullptr;
  bool hasExpect = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 2;
    if (line.empty()) continue;
    if (StartsWithNoCase(line, "Expect:")) hasExpect = true;
    const size_t colon = line.find(':');
    if (colon != std::string::npos &&
        line.find_first_not_of(" \t", colon + 1) == std::string::npos) {
      line.resize(colon);
      line += ';';
    }
    list = curl_slist_append(list, line.c_str());
  }
  // curl would add "Expect: 100-continue" to larger bodies and wait for the interim answer.
  if (!hasExpect) list = curl_slist_append(list, "Expect:");
  return list;
}

std::once_flag globalInit;

}  // namespace

struct CurlInternet::State {
  using Object = std::variant<Session, Connection, std::unique_ptr<Request>>;

  CurlLimits limits;
  std::string caFile;
  std::mutex mutex;  // guards handles and next
  std::map<InternetHandle, Object> handles;
  InternetHandle next = 1;
  CURLSH* cookies = nullptr;
  std::mutex shareLocks[CURL_LOCK_DATA_LAST];

  InternetHandle Add(Object object) {
    std::lock_guard lock(mutex);
    const InternetHandle handle = next++;
    handles.emplace(handle, std::move(object));
    return handle;
  }

  template <typename T>
  T* Find(InternetHandle handle) {
    std::lock_guard lock(mutex);
    auto it = handles.find(handle);
    if (it == handles.end()) return nullptr;
    if constexpr (std::is_same_v<T, Request>) {
      auto* owned = std::get_if<std::unique_ptr<Request>>(&it->second);
      return owned ? owned->get() : nullptr;
    } else {
      return std::get_if<T>(&it->second);
    }
  }

  bool Perform(Request& request, std::string_view headers, std::string_view body);
};

bool CurlInternet::State::Perform(Request& request, std::string_view headers,
                                  std::string_view body) {
  request.Release();
  request.received.clear();
  request.rawHeaders.clear();
  request.readPosition = 0;
  request.sent = true;
  request.responded = false;
  request.complete = false;
  request.body.assign(body);

  CURL* easy = curl_easy_init();
  if (!easy) return false;
  request.easy = easy;
  request.headers = HeaderList(headers);

  const Session& session = request.session;
  const bool secure = request.url.starts_with("https://");
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, request.httpVersion);
  if (session.agent) curl_easy_setopt(easy, CURLOPT_USERAGENT, session.agent->c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request.headers);

  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallTime.count()));

  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());

  if (request.flags & kInternetFlagNoAutoRedirect) {
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  } else {
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Never from https down to http; from http up to https only when the request allows it.
    const bool toHttps = secure || (request.flags & kInternetFlagIgnoreRedirectToHttps);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                     secure ? "https" : (toHttps ? "http,https" : "http"));
  }

  if (!(request.flags & kInternetFlagNoCookies)) {
    curl_easy_setopt(easy, CURLOPT_SHARE, cookies);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  }

  switch (session.accessType) {
    case kInternetOpenTypeDirect:
      curl_easy_setopt(easy, CURLOPT_PROXY, "");
      curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
      break;
    case kInternetOpenTypeProxy: {
      const Str proxy = session.proxy ? ProxyFor(*session.proxy, secure) : std::nullopt;
      if (proxy) {
        const std::string bypass = session.proxyBypass ? NoProxyFor(*session.proxyBypass) : "";
        curl_easy_setopt(easy, CURLOPT_PROXY, proxy->c_str());
        // An explicit list, even an empty one, so the environment's no_proxy is not used.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, bypass.c_str());
      } else {
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
      }
      curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
      break;
    }
    default:  // preconfigured: the environment's proxy variables, as curl reads them
      break;
  }

  // curl's no-body option makes a HEAD but never sends a request body. A HEAD that carries
  // one goes out as a custom verb with the body, and the transfer is ended at the end of
  // the first final header block, since curl would otherwise wait for the announced
  // length; such a HEAD therefore does not follow redirects.
  const bool head = request.verb == "HEAD";
  if (head && request.body.empty()) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  request.endAtHeaders = head && !request.body.empty();
  request.endedAtHeaders = false;
  if (request.verb == "POST" || !request.body.empty()) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  }
  if (request.verb != "POST" && !(head && request.body.empty()) &&
      (request.verb != "GET" || !request.body.empty())) {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.verb.c_str());
  }
  if (request.endAtHeaders) curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);

  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &request);

  const CURLcode result = curl_easy_perform(easy);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  request.complete = result == CURLE_OK || request.endedAtHeaders;
  request.responded = status > 0;
  if (!request.responded) request.rawHeaders.clear();
  // The easy handle goes now: its connection is not reused, and no curl object outlives
  // the exchange even when the caller keeps the request open.
  request.Release();
  return request.responded;
}

CurlInternet::CurlInternet(CurlLimits limits, std::string caFile)
    : state_(std::make_unique<State>()) {
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  state_->limits = limits;
  state_->caFile = std::move(caFile);
  state_->cookies = curl_share_init();
  if (state_->cookies) {
    curl_share_setopt(state_->cookies, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(state_->cookies, CURLSHOPT_USERDATA, state_.get());
    curl_share_setopt(
        state_->cookies, CURLSHOPT_LOCKFUNC,
        +[](CURL*, curl_lock_data data, curl_lock_access, void* user) {
          static_cast<State*>(user)->shareLocks[data].lock();
        });
    curl_share_setopt(
        state_->cookies, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data data, void* user) {
          static_cast<State*>(user)->shareLocks[data].unlock();
        });
  }
}

CurlInternet::~CurlInternet() {
  state_->handles.clear();
  if (state_->cookies) curl_share_cleanup(state_->cookies);
}

InternetHandle CurlInternet::Open(const char* agent, uint32_t accessType, const char* proxy,
                                  const char* proxyBypass, uint32_t /*flags*/) {
  return state_->Add(Session{Copy(agent), accessType, Copy(proxy), Copy(proxyBypass)});
}

InternetHandle CurlInternet::Connect(InternetHandle internet, const char* host, uint16_t port,
                                     const char* /*user*/, const char* /*password*/,
                                     uint32_t service, uint32_t /*flags*/, uintptr_t /*context*/) {
  const Session* session = state_->Find<Session>(internet);
  if (!session || !host || !*host || service != kInternetServiceHttp) return 0;
  return state_->Add(Connection{*session, host, port});
}

InternetHandle CurlInternet::OpenRequest(InternetHandle connection, const char* verb,
                                         const char* path, const char* version,
                                         const char* /*referrer*/,
                                         const char* const* /*acceptTypes*/, uint32_t flags,
                                         uintptr_t /*context*/) {
  const Connection* target = state_->Find<Connection>(connection);
  if (!target) return 0;
  auto request = std::make_unique<Request>();
  request->session = target->session;
  request->verb = verb && *verb ? verb : "GET";
  request->flags = flags;
  if (version && std::string_view(version) == "HTTP/1.0") {
    request->httpVersion = CURL_HTTP_VERSION_1_0;
  }
  const bool ipv6 = target->host.find(':') != std::string::npos && target->host[0] != '[';
  const std::string_view object = path && *path ? path : "/";
  std::string& url = request->url;
  url = flags & kInternetFlagSecure ? "https://" : "http://";
  url += ipv6 ? "[" : "";
  url += target->host;
  url += ipv6 ? "]:" : ":";
  url += std::to_string(target->port);
  if (object[0] != '/') url += '/';
  url += object;
  return state_->Add(std::move(request));
}

bool CurlInternet::SendRequest(InternetHandle handle, const char* headers, uint32_t headersLength,
                               const void* body, uint32_t bodyLength) {
  Request* request = state_->Find<Request>(handle);
  if (!request) return false;
  return state_->Perform(
      *request, headers ? std::string_view(headers, headersLength) : std::string_view(),
      body ? std::string_view(static_cast<const char*>(body), bodyLength) : std::string_view());
}

bool CurlInternet::ReadFile(InternetHandle handle, void* buffer, uint32_t toRead, uint32_t* read) {
  *read = 0;
  Request* request = state_->Find<Request>(handle);
  if (!request || !request->sent) return false;
  const size_t left = request->received.size() - request->readPosition;
  if (left == 0) return request->complete;
  const size_t count = std::min<size_t>(left, toRead);
  std::memcpy(buffer, request->received.data() + request->readPosition, count);
  request->readPosition += count;
  *read = static_cast<uint32_t>(count);
  return true;
}

std::optional<std::string> CurlInternet::QueryRawHeaders(InternetHandle handle, uint32_t query,
                                                         uint32_t bufferSize) {
  Request* request = state_->Find<Request>(handle);
  if (!request || !request->responded || query != kHttpQueryRawHeadersCrlf) {
    return std::nullopt;
  }
  if (request->rawHeaders.size() + 1 > bufferSize) return std::nullopt;
  return request->rawHeaders;
}

bool CurlInternet::CloseHandle(InternetHandle handle) {
  State::Object doomed;  // destroyed after the lock is released
  std::lock_guard lock(state_->mutex);
  auto it = state_->handles.find(handle);
  if (it == state_->handles.end()) return false;
  doomed = std::move(it->second);
  state_->handles.erase(it);
  return true;
}

bool CurlInternet::GetConnectedState() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool connected = false;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) {
      continue;
    }
    const int family = entry->ifa_addr->sa_family;
    if (family == AF_INET || family == AF_INET6) {
      connected = true;
      break;
    }
  }
  freeifaddrs(list);
  return connected;
}

InternetHandle CurlInternet::OpenUrl(InternetHandle internet, const char* url, const char* headers,
                                     uint32_t headersLength, uint32_t flags,
                                     uintptr_t /*context*/) {
  const Session* session = state_->Find<Session>(internet);
  if (!session || !url || !*url) return 0;
  auto request = std::make_unique<Request>();
  request->session = *session;
  request->url = url;
  request->verb = "GET";
  request->flags = flags;
  const bool responded = state_->Perform(
      *request, headers ? std::string_view(headers, headersLength) : std::string_view(), {});
  if (!responded) return 0;
  return state_->Add(std::move(request));
}

}  // namespace tellavox
