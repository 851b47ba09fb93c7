// Reading an offer's text through a pipe against a fake source that writes what a test
// says (all of it, part of it, nothing) and then closes its end or keeps it open; and the
// program's own text written to a reader, including one that has gone.
#include "platform/linux/wayland/wayland_transfer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <optional>

namespace tellavox {
namespace {

// A source as another program would be one: given a pipe's write end, it writes `data`
// and then closes the end, or keeps it open without writing more.
class FakeOffer : public DataOffer {
 public:
  FakeOffer(std::vector<std::string> types, std::string data, bool closes)
      : types_(std::move(types)), data_(std::move(data)), closes_(closes) {}
  ~FakeOffer() override {
    if (held_ >= 0) close(held_);
  }
  const std::vector<std::string>& MimeTypes() const override { return types_; }
  void Receive(const std::string& mime, int fd) override {
    asked.push_back(mime);
    int end = dup(fd);
    if (!data_.empty()) {
      EXPECT_EQ(write(end, data_.data(), data_.size()), static_cast<ssize_t>(data_.size()));
    }
    if (closes_) {
      close(end);
    } else {
      held_ = end;
    }
  }
  std::vector<std::string> asked;

 private:
  std::vector<std::string> types_;
  std::string data_;
  bool closes_;
  int held_ = -1;
};

struct Outcome {
  OfferText text;
  qint64 ms = 0;
  int ticks = 0;             // of a 10 ms timer while the read ran: the loop kept going
  bool doneInStart = false;  // the callback ran before Start returned
};

// Runs one read to its end (at most 10 s).
Outcome Read(DataOffer& offer, TransferLimits limits) {
  Outcome outcome;
  QEventLoop loop;
  std::optional<OfferText> result;
  QElapsedTimer clock;
  clock.start();
  OfferRead read(limits, [&](OfferText text) {
    result = std::move(text);
    loop.quit();
  });
  read.Start(offer);
  outcome.doneInStart = result.has_value();
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ++outcome.ticks; });
  tick.start(10);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  if (!result) loop.exec();
  outcome.ms = clock.elapsed();
  EXPECT_TRUE(result.has_value()) << "the read did not end";
  if (result) outcome.text = std::move(*result);
  return outcome;
}

struct MimeCase {
  std::vector<std::string> offered;
  std::string chosen;
};

TEST(ChooseTextMime, TakesTheBestTextTypeOnOffer) {
  const MimeCase cases[] = {
      {{"TEXT", "STRING", "UTF8_STRING", "text/plain", "text/plain;charset=utf-8"},
       "text/plain;charset=utf-8"},
      {{"text/plain", "UTF8_STRING"}, "UTF8_STRING"},
      {{"image/png", "text/plain"}, "text/plain"},
      {{"image/png", "text/html", "TEXT", "STRING", "text/plain;charset=UTF-16"}, "STRING"},
      {{"text/plain", "TEXT"}, "TEXT"},
      {{"image/png", "text/html", "text/plain;charset=UTF-16", "text/uri-list"}, ""},
      {{}, ""},
  };
  for (const MimeCase& c : cases) {
    EXPECT_EQ(ChooseTextMime(c.offered), c.chosen) << c.offered.size() << " types";
  }
}

TEST(OfferRead, ReadsTheWholeTextInTheBestType) {
  FakeOffer offer({"text/plain", "text/plain;charset=utf-8"}, "h\xC3\xA9llo", true);
  Outcome o = Read(offer, {});
  EXPECT_EQ(o.text.end, ReadEnd::kComplete);
  EXPECT_EQ(o.text.utf8, "h\xC3\xA9llo");
  EXPECT_EQ(offer.asked, std::vector<std::string>{"text/plain;charset=utf-8"});
  EXPECT_FALSE(o.doneInStart);
}

TEST(OfferRead, TypesWithoutACharsetAreReadAsLatin1) {
  for (const char* type : {"STRING", "TEXT", "text/plain"}) {
    FakeOffer offer({type, "image/png"}, "caf\xE9", true);
    Outcome o = Read(offer, {});
    EXPECT_EQ(o.text.end, ReadEnd::kComplete) << type;
    EXPECT_EQ(o.text.utf8, "caf\xC3\xA9") << type;
  }
}

TEST(OfferRead, StartRawReadsTheTypeAskedForAsItComes) {
  FakeOffer offer({"text/plain", kSecretHintMimeType}, "secret\xE9", true);
  QEventLoop loop;
  std::optional<OfferText> result;
  OfferRead read({64, 2000}, [&](OfferText text) {
    result = std::move(text);
    loop.quit();
  });
  read.StartRaw(offer, kSecretHintMimeType);
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->utf8, "secret\xE9");
  EXPECT_EQ(offer.asked, std::vector<std::string>{kSecretHintMimeType});
}

TEST(IsSecretHint, OnlyTheValueSecretCounts) {
  EXPECT_TRUE(IsSecretHint("secret"));
  EXPECT_TRUE(IsSecretHint("secret\n"));
  for (const char* value : {"", "Secret", "secret\n\n", " secret", "not secret", "public"}) {
    EXPECT_FALSE(IsSecretHint(value)) << value;
  }
}

TEST(OfferRead, SourceThatClosesEarlyGivesWhatItWrote) {
  FakeOffer none({"UTF8_STRING"}, "", true);
  Outcome o = Read(none, {});
  EXPECT_EQ(o.text.end, ReadEnd::kComplete);
  EXPECT_EQ(o.text.utf8, "");
  FakeOffer part({"UTF8_STRING"}, "hal", true);
  EXPECT_EQ(Read(part, {}).text.utf8, "hal");
}

TEST(OfferRead, SourceThatNeverWritesEndsAtTheTimeBoundWithoutHoldingTheLoop) {
  FakeOffer silent({"text/plain"}, "", false);
  Outcome o = Read(silent, {1024, 300});
  EXPECT_EQ(o.text.end, ReadEnd::kTimedOut);
  EXPECT_GE(o.ms, 290);
  EXPECT_LT(o.ms, 3000);
  EXPECT_GE(o.ticks, 10) << "the event loop was held while waiting";
  // Wrote a part, then hung: still a timeout, not a text.
  FakeOffer stalled({"text/plain"}, "hello", false);
  EXPECT_EQ(Read(stalled, {1024, 300}).text.end, ReadEnd::kTimedOut);
}

TEST(OfferRead, TextPastTheSizeBoundIsCut) {
  FakeOffer exact({"text/plain"}, std::string(10, 'a'), true);
  Outcome fits = Read(exact, {10, 2000});
  EXPECT_EQ(fits.text.end, ReadEnd::kComplete);
  EXPECT_EQ(fits.text.utf8.size(), 10u);
  // A source that would go on for ever is cut as well (it never closes).
  FakeOffer longer({"text/plain"}, std::string(11, 'b'), false);
  Outcome cut = Read(longer, {10, 2000});
  EXPECT_EQ(cut.text.end, ReadEnd::kCut);
  EXPECT_EQ(cut.text.utf8, std::string(10, 'b'));
  EXPECT_LT(cut.ms, 1000);
}

TEST(OfferRead, OfferWithoutTextIsNotAskedFor) {
  FakeOffer picture({"image/png"}, "\x89PNG", true);
  Outcome o = Read(picture, {});
  EXPECT_EQ(o.text.end, ReadEnd::kNoText);
  EXPECT_TRUE(picture.asked.empty());
  EXPECT_FALSE(o.doneInStart);
}

// The program's own text as a source: written through PipeWrite, read back by OfferRead.
class OwnSource : public DataOffer {
 public:
  explicit OwnSource(std::string data) : data_(std::move(data)) {}
  const std::vector<std::string>& MimeTypes() const override { return types_; }
  void Receive(const std::string&, int fd) override {
    write_ = std::make_unique<PipeWrite>(dup(fd), data_, 5000, [this] { ++writesDone; });
  }
  int writesDone = 0;

 private:
  std::vector<std::string> types_{"UTF8_STRING"};
  std::string data_;
  std::unique_ptr<PipeWrite> write_;
};

TEST(PipeWrite, LargeTextArrivesWhole) {
  std::string big(5 << 20, 'x');
  big[12345] = 'y';
  OwnSource source(big);
  Outcome o = Read(source, {size_t{16} << 20, 5000});
  EXPECT_EQ(o.text.end, ReadEnd::kComplete);
  EXPECT_TRUE(o.text.utf8 == big) << o.text.utf8.size() << " bytes";
  EXPECT_EQ(source.writesDone, 1);
}

TEST(PipeWrite, ReaderThatHasGoneEndsTheWrite) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  close(ends[0]);  // would raise SIGPIPE and end this process if the write let it
  bool done = false;
  QEventLoop loop;
  PipeWrite write(ends[1], std::string(1 << 20, 'z'), 5000, [&] {
    done = true;
    loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(done);
}

TEST(PipeWrite, ReaderThatNeverReadsEndsAtTheTimeBound) {
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  bool done = false;
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  PipeWrite write(ends[1], std::string(1 << 20, 'z'), 300, [&] {
    done = true;
    loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_TRUE(done);
  EXPECT_GE(clock.elapsed(), 290);
  EXPECT_LT(clock.elapsed(), 3000);
  close(ends[0]);
}

}  // namespace
}  // namespace tellavox
