// Rows lost to kill -9 right after they appear: the real word list window (offscreen) keeps
// its list and adds a row every few milliseconds; each row that appears in its table is told
// to this program, which kills the window's process with SIGKILL at once, then opens the
// kept file and counts the rows that were shown but are not there. Rounds (default 50) and
// the rows to wait for before each kill vary; prints the totals.
//   tellavox_bench_kill_shown_row [rounds]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/wordlist/word_list_window.h"

namespace tellavox {
namespace {

class NoClipboard : public TableClipboard {
 public:
  void PutTable(const std::string&, const std::string&) override {}
};

// The window's process: keeps the list at path, adds a row every 3 ms, and writes each word
// that appears in the table to fd (one line each), until it is killed.
int Child(int argc, char** argv, const std::string& path, int fd) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  NoClipboard clipboard;
  WordListWindow window(clipboard, path);
  window.SetKept(true);
  window.FlushStore();
  window.show();
  QAbstractItemModel* model = window.table().model();
  QObject::connect(
      model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int) {
        const std::string line = model->index(first, 0).data().toString().toStdString() + "\n";
        if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
      });
  int n = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (n >= 100000) return;  // bounded; killed long before
    FinishedLookup l;
    l.copied = "word" + std::to_string(n++);
    l.transcriptions = {"[wɜːd]", "[wɝd]"};
    l.sources = {TranscriptionSource::kOnlineDictionary, TranscriptionSource::kOnlineDictionary};
    l.meaning = "n. 单词";
    window.Add(l);
  });
  timer.start(3);
  return app.exec();
}

struct Round {
  size_t shown = 0;
  size_t lost = 0;
};

Round RunOnce(const char* self, const std::string& folder, int rowsBeforeKill) {
  const std::string path = folder + "/words.sqlite";
  int pipe_[2];
  if (pipe(pipe_) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_[0]);
    const int quiet = open("/dev/null", O_WRONLY);  // Qt's offscreen notes, once per round
    if (quiet >= 0) dup2(quiet, 2);
    execl(self, self, "--child", path.c_str(), std::to_string(pipe_[1]).c_str(), nullptr);
    _exit(127);
  }
  close(pipe_[1]);
  std::set<std::string> shown;
  std::string line;
  char c = 0;
  // Read words; kill the moment the chosen one has appeared.
  while (static_cast<int>(shown.size()) < rowsBeforeKill && read(pipe_[0], &c, 1) == 1) {
    if (c != '\n') {
      line += c;
      continue;
    }
    shown.insert(line);
    line.clear();
  }
  kill(child, SIGKILL);
  while (read(pipe_[0], &c, 1) == 1) {  // what it wrote before it died was shown too
    if (c != '\n') {
      line += c;
    } else {
      shown.insert(line);
      line.clear();
    }
  }
  close(pipe_[0]);
  waitpid(child, nullptr, 0);
  Round round;
  round.shown = shown.size();
  std::set<std::string> kept;
  for (const WordRow& row : WordStore::Open(path).opening.rows) kept.insert(row.word);
  for (const std::string& word : shown) round.lost += kept.count(word) == 0;
  return round;
}

}  // namespace
}  // namespace tellavox

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child") {
    return tellavox::Child(argc, argv, argv[2], std::atoi(argv[3]));
  }
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
  size_t shown = 0, lost = 0, roundsLosing = 0;
  for (int i = 0; i < rounds; ++i) {
    std::string folder = (std::filesystem::temp_directory_path() / "tellavox-kill-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) return 1;
    const tellavox::Round round = tellavox::RunOnce(argv[0], folder, 1 + i % 10);
    shown += round.shown;
    lost += round.lost;
    roundsLosing += round.lost > 0;
    std::filesystem::remove_all(folder);
  }
  std::printf(
      "kill -9 right after a row appears: %d kills, %zu rows shown, %zu lost (%zu kills lost a "
      "row)\n",
      rounds, shown, lost, roundsLosing);
  return 0;
}
