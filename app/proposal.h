// A transcription the program proposes where the dictionary gave none, per accent, with where
// it came from: made by app/copy/phrase_lookup.h, shown by the transcription menu and the note
// (app/window/). A proposal never stands for the dictionary's own answer.
#pragma once

#include <array>

#include "lookup/proposal.h"

namespace tellavox {

/// One proposal per accent, in Accent order; kNone where nothing could be proposed.
using Proposal = std::array<SourcedTranscription, 2>;

}  // namespace tellavox
