// The services the program needs from the desktop, the network, the synthesiser and the
// sound server, as one bundle of references: the composition root hands the real ones in,
// tests hand in fakes.
#pragma once

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/phonemiser.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "platform/url_opener.h"
#include "platform/window_frame.h"

class QWidget;

namespace tellavox {

/// Makes the frame of a top-level window, owned by the window (a child object of it).
using WindowFrameMaker = WindowFrame* (*)(QWidget& window);

/// They outlive every object they are handed to.
struct Platform {
  Http& http;
  Clipboard& clipboard;
  Dialogs& dialogs;
  Process& process;
  UrlOpener& urlOpener;
  Phonemiser& phonemiser;  // for transcriptions the dictionary has none of
  SoundOutput& sound;
  WindowFrameMaker windowFrame;  // for the main window
};

}  // namespace tellavox
