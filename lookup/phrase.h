// A copied phrase taken word by word: which copies count as a phrase of words, and the words'
// transcriptions put together into one for the phrase. What comes out is a proposal the
// program makes, never the dictionary's answer for the phrase.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace tellavox {

/// The most words a copy may have to be taken word by word.
inline constexpr size_t kMostPhraseWords = 8;

/// The words of a copy made of 1 to kMostPhraseWords words of letters, in order (repeats
/// kept), split at spaces, tabs and line ends, each as copied (code page 936 bytes). Latin
/// letters with diacritics are letters ("café"); apostrophes (' and ’) and hyphens may stand
/// inside a word ("don't", "well-known"), not at its ends. Punctuation and quotes that
/// enclose a word or end a sentence are set aside ("(fox)", "\"fox\"", "Hello world!",
/// "hello, world"); a token of them alone is no word. No words (no proposal) for a copy with
/// anything else, or with a token that holds a digit, is a roman numeral of two or more
/// capitals ("XIV") or has no vowel letter ("qwzx"), unless an apostrophe marks it as letters
/// left out of a word: "rock 'n' roll" gives "rock", "'n", "roll".
std::vector<std::string> CopiedWords(const Text& copied);

/// The distinct words of words, in the order they first occur.
std::vector<std::string> DistinctWords(const std::vector<std::string>& words);

/// A transcription without its brackets and the spaces around it: "[aɪs]" and "aɪs" both
/// give "aɪs".
std::string_view BareTranscription(std::string_view transcription);

/// Each word's transcription, in the phrase's order, joined by spaces in one pair of square
/// brackets: "[aɪs]", "[kriːm]" give "[aɪs kriːm]". Empty when any of them is empty.
std::string JoinTranscriptions(const std::vector<std::string>& transcriptions);

}  // namespace tellavox
