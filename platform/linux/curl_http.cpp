#include "platform/linux/curl_http.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One curl_easy_perform per exchange keeps every wait under curl's own connect, stall and
// total limits. The body is written once, straight into the response's string (its announced
// length reserved when it is within the body limit), and moved on from there.

namespace tellavox {
namespace {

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
// entry serves the scheme: the exchange then goes direct.
std::optional<std::string> ProxyFor(std::string_view list, bool secure) {
  const std::string_view scheme = secure ? "https=" : "http=";
  std::optional<std::string> any;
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

// Header text of CR LF separated lines as a curl list, the text given back once it is made.
// "Name:" with nothing after it would tell curl to drop a header of its own; "Name;" sends
// the line with an empty value. Each line is ended in place, so no copy of it is made but
// the list's own (a line can name an address of megabytes).
curl_slist* HeaderList(std::string& text) {
  curl_slist* list = nullptr;
  bool hasExpect = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    char* line = text.data() + start;
    const std::string_view view(line, end - start);
    start = end + 2;
    if (view.empty()) continue;
    if (StartsWithNoCase(view, "Expect:")) hasExpect = true;
    const size_t colon = view.find(':');
    size_t length = view.size();
    if (colon != std::string_view::npos &&
        view.find_first_not_of(" \t", colon + 1) == std::string_view::npos) {
      line[colon] = ';';
      length = colon + 1;
    }
    // The CR (or the string's own end) is overwritten, never a byte of the next line.
    line[length] = '\0';
    list = curl_slist_append(list, line);
  }
  std::string().swap(text);
  // curl would add "Expect: 100-continue" to larger bodies and wait for the interim answer.
  if (!hasExpect) list = curl_slist_append(list, "Expect:");
  return list;
}

// What the callbacks of one transfer write into. A callback that throws (an allocation that
// fails) must not unwind through libcurl's C frames: it notes the failure and ends the
// transfer instead.
struct Transfer {
  CURL* easy = nullptr;
  HttpResponse& response;
  const CurlLimits& limits;
  size_t keep = 0;            // not 0: the body is read up to here and cut (keepBodyBytes)
  size_t headerBytes = 0;     // every header line so far, trailers included
  bool endAtHeaders = false;  // a HEAD that carries a body: see Exchange
  bool endedAtHeaders = false;
  const char* failed = nullptr;  // why the transfer was ended: too large, or out of memory
};

size_t OnBody(char* data, size_t size, size_t count, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  std::string& body = transfer.response.body;
  const size_t bound = transfer.keep != 0 ? transfer.keep : transfer.limits.maxBody;
  const bool cut = length > bound - body.size();
  if (cut && transfer.keep == 0) {
    transfer.failed = "body larger than the limit";
    return 0;  // ends the transfer
  }
  try {
    if (body.empty()) {
      // One allocation for an announced length instead of a chain of regrowths.
      curl_off_t announced = -1;
      curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
      if (announced > 0) body.reserve(std::min(static_cast<size_t>(announced), bound));
    }
    body.append(data, cut ? bound - body.size() : length);
  } catch (...) {
    transfer.failed = "out of memory";
    return 0;
  }
  if (cut) {
    transfer.response.cut = true;
    return 0;  // ends the transfer: nothing past the bound is read
  }
  return length;
}

// Each response (a redirect, an interim 100) starts anew, so the block is the final one's.
// Lines end in CR LF whatever the server sent.
size_t OnHeader(char* data, size_t size, size_t count, void* user) noexcept {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  transfer.headerBytes += length;
  if (transfer.headerBytes > transfer.limits.maxHeaders) {
    transfer.failed = "header block larger than the limit";
    return 0;
  }
  std::string& block = transfer.response.headers;
  std::string_view line(data, length);
  try {
    if (line.starts_with("HTTP/")) block.clear();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    block.append(line);
    block.append("\r\n");
  } catch (...) {
    transfer.failed = "out of memory";
    return 0;
  }
  if (line.empty() && transfer.endAtHeaders) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200) {
      transfer.endedAtHeaders = true;
      return 0;  // ends the transfer: a HEAD answer has no body to wait for
    }
  }
  return length;
}

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::once_flag globalInit;

}  // namespace

struct CurlHttp::State {
  CurlLimits limits;
  std::string caFile;
  CURLSH* cookies = nullptr;
  std::mutex shareLocks[CURL_LOCK_DATA_LAST];
};

CurlHttp::CurlHttp(CurlLimits limits, std::string caFile) : state_(std::make_unique<State>()) {
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  state_->limits = limits;
  state_->caFile = std::move(caFile);
  state_->cookies = curl_share_init();
  if (state_->cookies) {
    curl_share_setopt(state_->cookies, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(state_->cookies, CURLSHOPT_USERDATA, state_.get());
    // noexcept: a lock that cannot be taken ends the program instead of unwinding through
    // libcurl.
    curl_share_setopt(
        state_->cookies, CURLSHOPT_LOCKFUNC,
        +[](CURL*, curl_lock_data data, curl_lock_access, void* user) noexcept {
          static_cast<State*>(user)->shareLocks[data].lock();
        });
    curl_share_setopt(
        state_->cookies, CURLSHOPT_UNLOCKFUNC,
        +[](CURL*, curl_lock_data data, void* user) noexcept {
          static_cast<State*>(user)->shareLocks[data].unlock();
        });
  }
}

CurlHttp::~CurlHttp() {
  if (state_->cookies) curl_share_cleanup(state_->cookies);
}

Result<HttpResponse> CurlHttp::Exchange(HttpRequest request) {
  const std::unique_ptr<CURL, EasyCleanup> owned(curl_easy_init());
  CURL* easy = owned.get();
  if (!easy) return Status::Error(Status::Code::kNoResponse, "no transfer handle");
  HttpResponse response;
  const std::unique_ptr<curl_slist, ListCleanup> headers(HeaderList(request.headers));
  const CurlLimits& limits = state_->limits;
  Transfer transfer{easy, response, limits};
  // A bound above the client's own is the client's: past it, the answer is a failure.
  if (request.keepBodyBytes <= limits.maxBody) transfer.keep = request.keepBodyBytes;

  const bool secure = StartsWithNoCase(request.url, "https://");
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  // curl keeps a copy of its own.
  std::string().swap(request.url);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  if (!request.userAgent.empty()) {
    curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());

  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallTime.count()));

  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!state_->caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, state_->caFile.c_str());

  // curl's no-body option makes a HEAD but never sends a request body. A HEAD that carries
  // one goes out as a custom verb with the body, and the transfer is ended at the end of
  // the first final header block, since curl would otherwise wait for the announced
  // length; such a HEAD therefore does not follow redirects.
  const std::string verb = request.method.empty() ? "GET" : request.method;
  const bool head = verb == "HEAD";
  const bool hasBody = !request.body.empty();
  transfer.endAtHeaders = head && hasBody;

  if (request.followRedirects && !transfer.endAtHeaders) {
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                     secure ? "https" : (request.allowRedirectToHttps ? "http,https" : "http"));
  } else {
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  }

  if (request.useCookieStore && state_->cookies) {
    curl_easy_setopt(easy, CURLOPT_SHARE, state_->cookies);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
  }

  // In the environment mode curl reads http_proxy, https_proxy and no_proxy itself; an
  // explicit proxy that names none for this scheme means a direct connection.
  std::optional<std::string> proxy;  // alive until the transfer ends
  std::string bypass;
  if (request.proxyMode == ProxyMode::kExplicit) proxy = ProxyFor(request.proxy, secure);
  if (proxy) {
    bypass = NoProxyFor(request.proxyBypass);
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy->c_str());
    // An explicit list, even an empty one, so the environment's no_proxy is not used.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, bypass.c_str());
  } else if (request.proxyMode != ProxyMode::kEnvironment) {
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
  }
  if (request.proxyMode != ProxyMode::kDirect) {
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  }

  if (head && !hasBody) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  if (verb == "POST" || hasBody) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  }
  if (verb != "POST" && !(head && !hasBody) && (verb != "GET" || hasBody)) {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb.c_str());
  }
  // An announced length past the limit ends the exchange before any of the body arrives. A
  // HEAD answer announces the length of a body it does not carry, so it is not held to it;
  // nor is an answer whose start alone is kept.
  if (!head && transfer.keep == 0) {
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBody));
  }

  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);

  const CURLcode result = curl_easy_perform(easy);
  if (result == CURLE_FILESIZE_EXCEEDED) transfer.failed = "announced length larger than the limit";
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);

  if (status <= 0 || transfer.failed) {  // what was held goes with the response
    std::string why;
    if (transfer.failed) {
      why = transfer.failed;
    } else if (result != CURLE_OK) {
      why = error[0] != '\0' ? error : curl_easy_strerror(result);
    } else {
      why = "no status line";
    }
    return Status::Error(Status::Code::kNoResponse, std::move(why));
  }
  response.status = status;
  return response;
}

bool CurlHttp::HasNetwork() {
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

}  // namespace tellavox
