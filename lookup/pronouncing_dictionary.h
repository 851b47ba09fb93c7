// The US pronouncing dictionary the program brings: one sorted file of
// `word<TAB>transcription[<TAB>another…]` lines, the usual pronunciation first
// (lookup/data/us_dictionary_build.cpp writes it), searched in place by bisection over its bytes.
// The file is found next to the program and mapped only on the first search, so start-up reads none
// of it; searches after that cost no heap beyond the answer.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapped_file.h"

namespace tellavox {

/// Where a transcription of the dictionary came from.
enum class EntryKind {
  kNone,        // the word is not in the dictionary, nor built from an entry
  kEntry,       // the word's own entry
  kInflection,  // a regular inflection (-s, -es, -ed, -ing, -er, -est, -ly) of an entry
};

struct DictionaryTranscription {
  EntryKind kind = EntryKind::kNone;
  std::string transcription;  // "[…]", UTF-8; empty with kNone
};

class PronouncingDictionary {
 public:
  /// Over data already in memory, which must outlive the dictionary (tests, benchmarks).
  explicit PronouncingDictionary(std::string_view data);
  /// Over the first of paths that can be mapped, mapped on the first search; a dictionary
  /// none of whose paths can be mapped finds nothing.
  explicit PronouncingDictionary(std::vector<std::string> paths);

  /// The word's own entry (its usual pronunciation) without its brackets ("həˈloʊ"), for a word of
  /// letters (UTF-8, any case; Latin letters with diacritics are read without them: "Zürich" as
  /// zurich); "" when it has none. Safe from several threads.
  std::string Entry(std::string_view word) const;

  /// Every pronunciation the word's entry gives, the usual one (Entry's) first; none when it
  /// has no entry.
  std::vector<std::string> Entries(std::string_view word) const;

  /// The word's entry, or a regular inflection of an entry built from it ("zorbs" from zorb's
  /// entry), in brackets.
  DictionaryTranscription Transcribe(std::string_view word) const;

  /// Whether the file has been mapped (or the data was given): false until the first search.
  bool Loaded() const;

  /// Why the dictionary finds nothing for want of its file ("no file at …", "… cannot be
  /// read"); "" when the file was mapped or the data given. Maps the file if no search has.
  std::string Failure() const;

 private:
  std::string_view Data() const;

  std::vector<std::string> paths_;
  mutable std::once_flag mapped_;
  mutable std::unique_ptr<MappedFile> file_;
  mutable std::string_view data_;
  mutable std::string failure_;
  mutable std::atomic<bool> loaded_{false};
};

/// The US dictionary file's name, in the program's data folder.
inline constexpr char kUsDictionaryFile[] = "us_dictionary.tsv";

/// Where the US dictionary may be for a program in programFolder: the data folder relative
/// to it, as installed (bin/../share/tellavox/) and in the build tree (app/../share/tellavox/).
std::vector<std::string> UsDictionaryPaths(const std::string& programFolder);

}  // namespace tellavox
