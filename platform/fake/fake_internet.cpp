#include "platform/fake/fake_internet.h"

#include <algorithm>
#include <cstring>

namespace tellavox {
namespace {

FakeInternet::Str Copy(const char* s) {
  if (s == nullptr) return std::nullopt;
  return std::string(s);
}

FakeInternet::Str Copy(const void* p, uint32_t length) {
  if (p == nullptr) return std::nullopt;
  return std::string(static_cast<const char*>(p), length);
}

}  // namespace

InternetHandle FakeInternet::Open(const char* agent, uint32_t accessType, const char* proxy,
                                  const char* proxyBypass, uint32_t flags) {
  calls.push_back("Open");
  opens.push_back({Copy(agent), accessType, Copy(proxy), Copy(proxyBypass), flags});
  return openAnswer;
}

InternetHandle FakeInternet::Connect(InternetHandle internet, const char* host, uint16_t port,
                                     const char* user, const char* password, uint32_t service,
                                     uint32_t flags, uintptr_t context) {
  calls.push_back("Connect");
  connects.push_back(
      {internet, Copy(host), port, Copy(user), Copy(password), service, flags, context});
  return connectAnswer;
}

InternetHandle FakeInternet::OpenRequest(InternetHandle connection, const char* verb,
                                         const char* path, const char* version,
                                         const char* referrer, const char* const* acceptTypes,
                                         uint32_t flags, uintptr_t context) {
  calls.push_back("OpenRequest");
  openRequests.push_back({connection, Copy(verb), Copy(path), Copy(version), Copy(referrer),
                          acceptTypes != nullptr, flags, context});
  return requestAnswer;
}

bool FakeInternet::SendRequest(InternetHandle request, const char* headers, uint32_t headersLength,
                               const void* body, uint32_t bodyLength) {
  calls.push_back("Send");
  sends.push_back(
      {request, Copy(headers, headersLength), headersLength, Copy(body, bodyLength), bodyLength});
  return sendAnswer;
}

bool FakeInternet::ReadFile(InternetHandle request, void* buffer, uint32_t toRead, uint32_t* read) {
  calls.push_back("Read");
  reads.push_back({request, toRead});
  *read = 0;
  if (bodyReads.empty()) return true;
  if (!bodyReads.front()) {
    bodyReads.pop_front();
    return false;
  }
  std::string& next = *bodyReads.front();
  const uint32_t count = std::min<uint32_t>(toRead, static_cast<uint32_t>(next.size()));
  std::memcpy(buffer, next.data(), count);
  *read = count;
  next.erase(0, count);
  if (next.empty()) bodyReads.pop_front();
  return true;
}

std::optional<std::string> FakeInternet::QueryRawHeaders(InternetHandle request, uint32_t query,
                                                         uint32_t bufferSize) {
  calls.push_back("Query");
  queries.push_back({request, query, bufferSize});
  if (!headerBlock || headerBlock->size() + 1 > bufferSize) return std::nullopt;
  return headerBlock;
}

bool FakeInternet::CloseHandle(InternetHandle handle) {
  calls.push_back("Close");
  closed.push_back(handle);
  return true;
}

bool FakeInternet::GetConnectedState() {
  calls.push_back("ConnectedState");
  ++connectedStateQueries;
  return connectedState;
}

InternetHandle FakeInternet::OpenUrl(InternetHandle internet, const char* url, const char* headers,
                                     uint32_t headersLength, uint32_t flags, uintptr_t context) {
  calls.push_back("OpenUrl");
  openUrls.push_back(
      {internet, Copy(url), Copy(headers, headersLength), headersLength, flags, context});
  return openUrlAnswer;
}

}  // namespace tellavox
