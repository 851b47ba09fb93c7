#include "wordlist/word_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace tellavox {

namespace {

// PRAGMA application_id of this program's files ("TVXW"): a database without it is someone
// else's.
constexpr int kApplicationId = 0x54565857;
constexpr int kSchemaVersion = 1;
constexpr int kBusyMilliseconds = 10000;

constexpr char kSchema[] =
    "CREATE TABLE words("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"  // grows with every row, so it orders by age
    " word TEXT NOT NULL UNIQUE,"
    " british TEXT NOT NULL, american TEXT NOT NULL,"
    " british_source INTEGER NOT NULL, american_source INTEGER NOT NULL,"
    " meaning TEXT NOT NULL);";

// Closes a connection when it goes out of scope, unless released.
struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close(db); }
  sqlite3* Release() { return std::exchange(db, nullptr); }
};

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Statement() { sqlite3_finalize(stmt); }
  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  std::string Column(int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, index)));
  }
};

StoreStatus StatusOf(sqlite3* db, int code) {
  if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return {};
  const int primary = code & 0xff;
  if (primary == SQLITE_FULL) {
    return {StoreStatus::Kind::kNoSpace, "磁盘已满：生词表的改动只在内存中，没有保存"};
  }
  return {StoreStatus::Kind::kFailed,
          std::string("生词表未能保存：") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code))};
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A failed commit leaves the transaction open; it is rolled back so the next one can begin.
StoreStatus Commit(sqlite3* db) {
  const int code = Exec(db, "COMMIT");
  if (code == SQLITE_OK) return {};
  const StoreStatus failed = StatusOf(db, code);
  Exec(db, "ROLLBACK");
  return failed;
}

// One integer from a query such as "PRAGMA user_version"; code receives the outcome.
long long Integer(sqlite3* db, const char* sql, int* code) {
  Statement s(db, sql);
  if (s.stmt == nullptr) {
    *code = sqlite3_errcode(db);
    return 0;
  }
  *code = sqlite3_step(s.stmt);
  if (*code != SQLITE_ROW) return 0;
  *code = SQLITE_OK;
  return sqlite3_column_int64(s.stmt, 0);
}

TranscriptionSource SourceOf(long long value) {
  if (value < 0 || value > static_cast<long long>(TranscriptionSource::kWordByWordWithEntries)) {
    return TranscriptionSource::kNone;
  }
  return static_cast<TranscriptionSource>(value);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// mkdir -p with 0700 for what it creates: the list is the user's own.
bool MakeFolders(const std::string& folder) {
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) {
    return false;
  }
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// What a file found at open is.
enum class Found { kOurs, kEmpty, kDamaged, kForeign, kCannotOpen };

Found Examine(sqlite3* db) {
  int code = SQLITE_OK;
  const long long id = Integer(db, "PRAGMA application_id", &code);
  if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT) return Found::kDamaged;
  if (code != SQLITE_OK) return Found::kCannotOpen;
  const long long objects = Integer(db, "SELECT count(*) FROM sqlite_schema", &code);
  if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT) return Found::kDamaged;
  if (code != SQLITE_OK) return Found::kCannotOpen;
  if (id == 0 && objects == 0) return Found::kEmpty;
  if (id != kApplicationId) return Found::kForeign;
  if (Integer(db, "PRAGMA user_version", &code) != kSchemaVersion) return Found::kForeign;
  Statement check(db, "PRAGMA quick_check");
  if (check.stmt == nullptr || sqlite3_step(check.stmt) != SQLITE_ROW || check.Column(0) != "ok") {
    return Found::kDamaged;
  }
  Statement columns(db,
                    "SELECT seq, word, british, american, british_source, american_source,"
                    " meaning FROM words LIMIT 0");
  return columns.stmt != nullptr ? Found::kOurs : Found::kForeign;
}

// The file (and its write-ahead log and index, which belong to it) renamed beside itself to
// words.<what>-<UTC time>.sqlite; "" when that failed.
std::string MoveAside(const std::string& path, const char* what) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string stem = path;
  if (stem.size() > 7 && stem.ends_with(".sqlite")) stem.resize(stem.size() - 7);
  for (int n = 0; n < 100; ++n) {
    std::string aside = stem + "." + what + "-" + stamp;
    if (n > 0) {
      aside += '-';
      aside += std::to_string(n);
    }
    aside += ".sqlite";
    if (access(aside.c_str(), F_OK) == 0) continue;
    if (rename(path.c_str(), aside.c_str()) != 0) return "";
    for (const char* suffix : {"-wal", "-shm"}) {
      rename((path + suffix).c_str(), (aside + suffix).c_str());
    }
    return aside;
  }
  return "";
}

// Opens path read-write, creating it; WAL, full sync, busy timeout.
int Connect(const std::string& path, Connection& c) {
  int code =
      sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) return code;
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, kBusyMilliseconds);
  return SQLITE_OK;
}

int Configure(sqlite3* db) {
  Statement wal(db, "PRAGMA journal_mode=WAL");
  if (wal.stmt == nullptr) return sqlite3_errcode(db);
  const int code = sqlite3_step(wal.stmt);
  if (code != SQLITE_ROW) return code;
  if (wal.Column(0) != "wal") return SQLITE_CANTOPEN;
  // In WAL mode NORMAL would sync only at checkpoints; FULL syncs the log at every commit, so
  // a power cut keeps every committed row.
  return Exec(db, "PRAGMA synchronous=FULL");
}

// The schema, once; another program may be creating it at the same moment.
int Create(sqlite3* db) {
  int code = Exec(db, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return code;
  int check = SQLITE_OK;
  if (Integer(db, "SELECT count(*) FROM sqlite_schema", &check) == 0 && check == SQLITE_OK) {
    code = Exec(db, kSchema);
    if (code == SQLITE_OK) {
      code = Exec(db, ("PRAGMA application_id=" + std::to_string(kApplicationId) +
                       ";PRAGMA user_version=" + std::to_string(kSchemaVersion))
                          .c_str());
    }
  } else {
    code = check;
  }
  if (code != SQLITE_OK) {
    Exec(db, "ROLLBACK");
    return code;
  }
  return Exec(db, "COMMIT");
}

std::vector<WordRow> Load(sqlite3* db) {
  std::vector<WordRow> rows;
  Statement s(db,
              "SELECT word, british, american, british_source, american_source, meaning"
              " FROM words ORDER BY seq DESC LIMIT ?");
  sqlite3_bind_int64(s.stmt, 1, static_cast<sqlite3_int64>(WordList::kMostRows));
  while (sqlite3_step(s.stmt) == SQLITE_ROW) {
    WordRow row;
    row.word = s.Column(0);
    row.transcriptions = {s.Column(1), s.Column(2)};
    row.sources = {SourceOf(sqlite3_column_int64(s.stmt, 3)),
                   SourceOf(sqlite3_column_int64(s.stmt, 4))};
    row.meaning = s.Column(5);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

std::string WordStore::DefaultPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string root;
  if (data != nullptr && data[0] == '/') {
    root = data;
  } else {
    const char* home = std::getenv("HOME");
    root = std::string(home != nullptr ? home : "") + "/.local/share";
  }
  return root + "/tellavox/words.sqlite";
}

bool WordStore::Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

OpenedStore WordStore::Open(const std::string& path) {
  OpenedStore opened;
  if (!MakeFolders(FolderOf(path))) {
    opened.notice = "生词表无法保存：不能建立文件夹 " + FolderOf(path);
    return opened;
  }
  auto cannot = [&](int code, sqlite3* db) {
    opened.notice = "生词表无法保存在 " + path + "：" +
                    (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)) +
                    "（本次运行的生词仍在列表中）";
    return std::move(opened);
  };
  // At most one file moved aside per open: a second would mean the new one failed too.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Connection c;
    int code = Connect(path, c);
    if (code != SQLITE_OK) return cannot(code, c.db);
    const Found found = Examine(c.db);
    if (found == Found::kCannotOpen) return cannot(sqlite3_errcode(c.db), c.db);
    if ((found == Found::kDamaged || found == Found::kForeign) && attempt == 0) {
      sqlite3_close(c.Release());  // closed before its file moves
      const char* what = found == Found::kDamaged ? "damaged" : "foreign";
      std::string aside = MoveAside(path, what);
      if (aside.empty()) {
        opened.notice = "生词表文件 " + path +
                        (found == Found::kDamaged ? " 已损坏" : " 不是本程序的文件") +
                        "，且无法移开：本次的生词只保存在内存中";
        return opened;
      }
      opened.movedAsideTo = aside;
      opened.notice = std::string("生词表文件") +
                      (found == Found::kDamaged ? "已损坏" : "不是本程序的文件") + "，已改名为 " +
                      aside + " 保留，新的生词表已开始";
      continue;
    }
    if (found == Found::kDamaged || found == Found::kForeign)
      return cannot(SQLITE_CORRUPT, nullptr);
    code = Configure(c.db);
    if (code == SQLITE_OK && found == Found::kEmpty) code = Create(c.db);
    if (code != SQLITE_OK) return cannot(code, c.db);
    opened.rows = Load(c.db);
    opened.store.reset(new WordStore(c.Release()));
    return opened;
  }
  return opened;
}

StoreStatus WordStore::Delete(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string file = path + suffix;
    if (unlink(file.c_str()) != 0 && errno != ENOENT) {
      return {StoreStatus::Kind::kFailed, "未能删除 " + file + "：" + std::strerror(errno)};
    }
  }
  return {};
}

WordStore::~WordStore() { sqlite3_close(db_); }

StoreStatus WordStore::Add(const std::vector<WordRow>& oldestFirst) {
  int code = Exec(db_, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return StatusOf(db_, code);
  {
    // REPLACE deletes the word's old row; the new one takes the next seq, the top.
    Statement insert(db_,
                     "INSERT OR REPLACE INTO words(word, british, american, british_source,"
                     " american_source, meaning) VALUES(?, ?, ?, ?, ?, ?)");
    code = insert.stmt == nullptr ? sqlite3_errcode(db_) : SQLITE_DONE;
    for (size_t i = 0; i < oldestFirst.size() && code == SQLITE_DONE; ++i) {
      const WordRow& row = oldestFirst[i];
      insert.Bind(1, row.word);
      insert.Bind(2, row.transcriptions[0]);
      insert.Bind(3, row.transcriptions[1]);
      sqlite3_bind_int(insert.stmt, 4, static_cast<int>(row.sources[0]));
      sqlite3_bind_int(insert.stmt, 5, static_cast<int>(row.sources[1]));
      insert.Bind(6, row.meaning);
      code = sqlite3_step(insert.stmt);
      sqlite3_reset(insert.stmt);
    }
  }
  if (code == SQLITE_DONE) {
    Statement trim(db_,
                   "DELETE FROM words WHERE seq <= (SELECT seq FROM words ORDER BY seq DESC"
                   " LIMIT 1 OFFSET ?)");
    sqlite3_bind_int64(trim.stmt, 1, static_cast<sqlite3_int64>(WordList::kMostRows));
    code = trim.stmt == nullptr ? sqlite3_errcode(db_) : sqlite3_step(trim.stmt);
  }
  if (code != SQLITE_DONE) {
    const StoreStatus failed = StatusOf(db_, code);
    Exec(db_, "ROLLBACK");
    return failed;
  }
  return Commit(db_);
}

StoreStatus WordStore::Remove(const std::vector<std::string>& words) {
  int code = Exec(db_, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return StatusOf(db_, code);
  Statement remove(db_, "DELETE FROM words WHERE word = ?");
  for (const std::string& word : words) {
    remove.Bind(1, word);
    code = sqlite3_step(remove.stmt);
    sqlite3_reset(remove.stmt);
    if (code != SQLITE_DONE) {
      const StoreStatus failed = StatusOf(db_, code);
      Exec(db_, "ROLLBACK");
      return failed;
    }
  }
  return Commit(db_);
}

StoreStatus WordStore::Clear() { return StatusOf(db_, Exec(db_, "DELETE FROM words")); }

}  // namespace tellavox
