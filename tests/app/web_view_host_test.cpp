#include "webview/web_view_host.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <signal.h>

#include <gtest/gtest.h>

namespace tellavox {
namespace {

// A stand-in helper that speaks the protocol without a web engine: it announces no window
// (id 0) and appends every address line it reads to a log file.
class WebViewHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    helper = dir.filePath("helper.sh");
    log = dir.filePath("addresses.log");
    WriteHelper(R"(#!/bin/sh
echo 0
while IFS= read -r line; do printf '%s\n' "$line" >> $LOG; done
)");
  }

  /// The stand-in helper's script; $LOG in it names the log file.
  void WriteHelper(QString body) {
    body.replace(QStringLiteral("$LOG"), "'" + log + "'");
    QFile script(helper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(body.toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  QByteArray Log() const {
    QFile f(log);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  /// Runs events until done() holds or five seconds pass.
  template <typename Done>
  bool RunUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
  }

  QTemporaryDir dir;
  QString helper;
  QString log;
  QWidget area;
};

TEST_F(WebViewHostTest, StartsOnTheFirstAddressAndSendsOneLinePerAddress) {
  WebViewHost host(area, helper);
  EXPECT_EQ(host.HelperPid(), 0) << "nothing runs before the first address";
  host.Navigate("https://share.test/f/9?k=1");
  EXPECT_NE(host.HelperPid(), 0);
  host.Navigate("https://share.test/a\r\nb");  // a line break cannot split an address
  const QByteArray expected = "https://share.test/f/9?k=1\nhttps://share.test/a%0D%0Ab\n";
  EXPECT_TRUE(RunUntil([&] { return Log() == expected; })) << Log().toStdString();
  EXPECT_FALSE(host.IsEmbedded()) << "id 0 is no window";
}

TEST_F(WebViewHostTest, AddressesWaitUntilTheHelperHasToldItsWindow) {
  // This helper takes a while to tell its window and notes any input that came before.
  WriteHelper(R"(#!/bin/bash
sleep 0.3
if read -t 0; then echo early >> $LOG; fi
echo 0
while IFS= read -r line; do printf '%s\n' "$line" >> $LOG; done
)");
  WebViewHost host(area, helper);
  host.Navigate("https://share.test/1");
  EXPECT_TRUE(RunUntil([&] { return !Log().isEmpty(); }));
  EXPECT_EQ(Log(), "https://share.test/1\n");
}

TEST_F(WebViewHostTest, EscInThePageAsksTheWindowToClose) {
  // The first line is the window id, even when it reads "close"; later lines other than
  // "close" mean nothing.
  WriteHelper(R"(#!/bin/sh
echo close
read -r line
echo something
printf 'clo'
sleep 0.2
echo se
while IFS= read -r line; do printf '%s\n' "$line" >> $LOG; done
)");
  WebViewHost host(area, helper);
  int asked = 0;
  host.SetCloseRequested([&] { ++asked; });
  host.Navigate("https://share.test/1");
  EXPECT_TRUE(RunUntil([&] { return asked > 0; }));
  host.Navigate("https://share.test/2");
  EXPECT_TRUE(RunUntil([&] { return Log() == "https://share.test/2\n"; })) << Log().toStdString();
  EXPECT_EQ(asked, 1);
}

TEST_F(WebViewHostTest, ADeadHelperIsStartedAgainByTheNextAddress) {
  WebViewHost host(area, helper);
  host.Navigate("https://share.test/1");
  const qint64 first = host.HelperPid();
  ASSERT_TRUE(RunUntil([&] { return Log() == "https://share.test/1\n"; }));
  ASSERT_EQ(kill(static_cast<pid_t>(first), SIGKILL), 0);
  ASSERT_TRUE(RunUntil([&] { return host.HelperPid() == 0; }));
  host.Navigate("https://share.test/2");
  EXPECT_NE(host.HelperPid(), 0);
  EXPECT_NE(host.HelperPid(), first);
  EXPECT_TRUE(RunUntil([&] { return Log() == "https://share.test/1\nhttps://share.test/2\n"; }))
      << Log().toStdString();
}

TEST_F(WebViewHostTest, EndingTheHostEndsTheHelper) {
  qint64 pid = 0;
  {
    WebViewHost host(area, helper);
    host.Navigate("https://share.test/1");
    pid = host.HelperPid();
    ASSERT_NE(pid, 0);
  }
  EXPECT_NE(kill(static_cast<pid_t>(pid), 0), 0) << "the helper was left running";
}

TEST_F(WebViewHostTest, QuitEndsTheHelperAndTheNextAddressStartsANewOne) {
  WebViewHost host(area, helper);
  host.Quit();  // nothing runs: nothing to end
  host.Navigate("https://share.test/1");
  const qint64 first = host.HelperPid();
  ASSERT_NE(first, 0);
  ASSERT_TRUE(RunUntil([&] { return Log() == "https://share.test/1\n"; }));
  host.Quit();
  EXPECT_EQ(host.HelperPid(), 0);
  EXPECT_NE(kill(static_cast<pid_t>(first), 0), 0) << "the helper was left running";
  host.Navigate("https://share.test/2");
  EXPECT_NE(host.HelperPid(), 0);
  EXPECT_TRUE(RunUntil([&] { return Log() == "https://share.test/1\nhttps://share.test/2\n"; }))
      << Log().toStdString();
}

TEST_F(WebViewHostTest, AMissingHelperIsNoFailureOfTheWindow) {
  WebViewHost host(area, dir.filePath("no-such-helper"));
  host.Navigate("https://share.test/1");
  EXPECT_TRUE(RunUntil([&] { return host.HelperPid() == 0; }));
  host.Navigate("https://share.test/2");
  EXPECT_TRUE(RunUntil([&] { return host.HelperPid() == 0; }));
  EXPECT_FALSE(host.IsEmbedded());
}

}  // namespace
}  // namespace tellavox
