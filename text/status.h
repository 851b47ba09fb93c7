// How a fallible call went: every layer below app/ reports a failure as one Status (a reason
// code and its detail) or a Result<T> (a value or the Status that kept it from being made).
// The layer that knows what happened picks the code and writes the detail in plain words for
// the log ("Connection refused", "status 503"); app/texts.cpp says it to the user.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace tellavox {

class Status {
 public:
  enum class Code {
    kOk,
    // The network.
    kNoNetwork,     // no network interface is up that could reach the web
    kBadAddress,    // the address names no host or no valid port: nothing was sent
    kNoResponse,    // an exchange got no answer (refused, timed out, too large): detail says
    kErrorStatus,   // an answer with an error status; detail: "status 503"
    kEmptyAnswer,   // an answer without a body
    kUnrecognised,  // an answer that is not a page the program can read
    // Files.
    kNoSpace,       // the disk (or the user's quota) is full
    kNoPermission,  // the folder or the file may not be written
    kIsDirectory,   // the path names a folder
    kNoFolder,      // the folder does not exist
    kDamaged,       // a file that is damaged or not the program's own
    kGone,          // the path no longer names the file that was opened: removed or replaced
    kIoError,       // any other failure of the system; detail: the system's words
  };

  /// The success; also what a default-made Status is.
  Status() = default;
  static Status Ok() { return Status(); }
  /// A failure: code must not be kOk.
  static Status Error(Code code, std::string detail) {
    assert(code != Code::kOk);
    return Status(code, std::move(detail));
  }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  /// What went wrong, in one line; empty for the success.
  const std::string& detail() const { return detail_; }

 private:
  Status(Code code, std::string detail) : code_(code), detail_(std::move(detail)) {}

  Code code_ = Code::kOk;
  std::string detail_;
};

/// A value, or the failure that kept it from being made.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  /// failure must not be ok.
  Result(Status failure) : status_(std::move(failure)) {  // NOLINT(google-explicit-constructor)
    assert(!status_.ok());
  }

  bool ok() const { return value_.has_value(); }
  /// Ok when there is a value.
  const Status& status() const { return status_; }

  /// The value; only when ok().
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }

 private:
  Status status_;
  std::optional<T> value_;
};

}  // namespace tellavox
