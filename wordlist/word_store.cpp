#include "wordlist/word_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <utility>

#include "text/path.h"

namespace tellavox {

namespace {

// PRAGMA application_id of this program's files ("TVXW"): a database without it is someone
// else's.
constexpr int kApplicationId = 0x54565857;
constexpr int kBusyMilliseconds = 10000;

// The schema's steps: kUpgrades[n] takes a file of version n (PRAGMA user_version; 0 is an
// empty file) to n + 1. A new version adds a step at the end and never changes an old one, so
// a file of any earlier version is brought up to date one step after another.
constexpr const char* kUpgrades[] = {
    // 1: the words, one row each.
    "CREATE TABLE words("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"  // grows with every row, so it orders by age
    " word TEXT NOT NULL UNIQUE,"
    " british TEXT NOT NULL, american TEXT NOT NULL,"
    " british_source INTEGER NOT NULL, american_source INTEGER NOT NULL,"
    " meaning TEXT NOT NULL);",
};
constexpr int kSchemaVersion = static_cast<int>(std::size(kUpgrades));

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

Status StatusOf(sqlite3* db, int code) {
  if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW) return {};
  const std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  switch (code & 0xff) {
    case SQLITE_FULL:
      return Status::Error(Status::Code::kNoSpace, detail);
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
      return Status::Error(Status::Code::kNoPermission, detail);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Status::Error(Status::Code::kDamaged, detail);
    case SQLITE_CANTOPEN: {
      const int error = db != nullptr ? sqlite3_system_errno(db) : 0;
      if (error == EACCES || error == EPERM || error == EROFS) {
        return Status::Error(Status::Code::kNoPermission, detail);
      }
      break;
    }
    default:
      break;
  }
  return Status::Error(Status::Code::kIoError, detail);
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A failed commit leaves the transaction open; it is rolled back so the next one can begin.
Status Commit(sqlite3* db) {
  const int code = Exec(db, "COMMIT");
  if (code == SQLITE_OK) return {};
  const Status failed = StatusOf(db, code);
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

// mkdir -p with 0700 for what it creates: the list is the user's own. On failure, where
// receives the folder that could not be made.
Status MakeFolders(FileAccess& files, const std::string& folder, std::string* where) {
  const Result<FileInfo> info = files.Examine(folder);
  if (info.ok() && info->kind == FileInfo::Kind::kFolder) return {};
  if (info.ok() && info->kind == FileInfo::Kind::kNone && folder != FolderOf(folder)) {
    if (Status parent = MakeFolders(files, FolderOf(folder), where); !parent.ok()) return parent;
  }
  Status made = info.ok() ? files.MakeFolder(folder, 0700) : info.status();
  if (!made.ok()) *where = folder;
  return made;
}

// What a file found at open is.
enum class Found { kOurs, kOlder, kNewer, kEmpty, kDamaged, kForeign, kCannotOpen };

Found Examine(sqlite3* db, int* version) {
  int code = SQLITE_OK;
  const long long id = Integer(db, "PRAGMA application_id", &code);
  if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT) return Found::kDamaged;
  if (code != SQLITE_OK) return Found::kCannotOpen;
  const long long objects = Integer(db, "SELECT count(*) FROM sqlite_schema", &code);
  if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT) return Found::kDamaged;
  if (code != SQLITE_OK) return Found::kCannotOpen;
  if (id == 0 && objects == 0) return Found::kEmpty;
  if (id != kApplicationId) return Found::kForeign;
  *version = static_cast<int>(Integer(db, "PRAGMA user_version", &code));
  if (code != SQLITE_OK) return Found::kCannotOpen;
  if (*version > kSchemaVersion) return Found::kNewer;  // its schema is not ours to judge
  if (*version < 1) return Found::kForeign;
  Statement check(db, "PRAGMA quick_check");
  if (check.stmt == nullptr || sqlite3_step(check.stmt) != SQLITE_ROW || check.Column(0) != "ok") {
    return Found::kDamaged;
  }
  if (*version < kSchemaVersion) return Found::kOlder;
  Statement columns(db,
                    "SELECT seq, word, british, american, british_source, american_source,"
                    " meaning FROM words LIMIT 0");
  return columns.stmt != nullptr ? Found::kOurs : Found::kForeign;
}

// The file (and its write-ahead log and index, which belong to it) renamed beside itself to
// words.<what>-<UTC time>.sqlite; "" when that failed.
std::string MoveAside(FileAccess& files, const std::string& path, const char* what) {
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
    const Result<FileInfo> taken = files.Examine(aside);
    if (!taken.ok()) return "";
    if (taken->kind != FileInfo::Kind::kNone) continue;
    if (!files.Rename(path, aside).ok()) return "";
    for (const char* suffix : {"-wal", "-shm"}) {
      const Result<FileInfo> part = files.Examine(path + suffix);
      if (part.ok() && part->kind == FileInfo::Kind::kFile) {
        files.Rename(path + suffix, aside + suffix);
      }
    }
    return aside;
  }
  return "";
}

// Opens the file at path read-write, never through a symbolic link; busy timeout. A closing
// connection writes nothing back (no checkpoint) until the file is known to be ours.
int Connect(const std::string& path, Connection& c) {
  int code =
      sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (code != SQLITE_OK) return code;
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, kBusyMilliseconds);
  sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return SQLITE_OK;
}

// WAL, full sync, and the checkpoint at close back: the file is ours.
int Configure(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  Statement wal(db, "PRAGMA journal_mode=WAL");
  if (wal.stmt == nullptr) return sqlite3_errcode(db);
  const int code = sqlite3_step(wal.stmt);
  if (code != SQLITE_ROW) return code;
  if (wal.Column(0) != "wal") return SQLITE_CANTOPEN;
  // In WAL mode NORMAL would sync only at checkpoints; FULL syncs the log at every commit, so
  // a power cut keeps every committed row.
  return Exec(db, "PRAGMA synchronous=FULL");
}

// The steps from the file's version to ours, in one transaction; another program may be
// taking them at the same moment, so the version is read again under the write lock.
int Upgrade(sqlite3* db) {
  int code = Exec(db, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return code;
  int version = static_cast<int>(Integer(db, "PRAGMA user_version", &code));
  for (; code == SQLITE_OK && version < kSchemaVersion; ++version) {
    code = Exec(db, kUpgrades[version]);
  }
  if (code == SQLITE_OK) {
    code = Exec(db, ("PRAGMA application_id=" + std::to_string(kApplicationId) +
                     ";PRAGMA user_version=" + std::to_string(kSchemaVersion))
                        .c_str());
  }
  if (code != SQLITE_OK) {
    Exec(db, "ROLLBACK");
    return code;
  }
  return Exec(db, "COMMIT");
}

// Every row, newest first, or why they could not all be read: a failed step is not the end.
Result<std::vector<WordRow>> Load(sqlite3* db) {
  std::vector<WordRow> rows;
  Statement s(db,
              "SELECT word, british, american, british_source, american_source, meaning"
              " FROM words ORDER BY seq DESC LIMIT ?");
  if (s.stmt == nullptr) return StatusOf(db, sqlite3_errcode(db));
  sqlite3_bind_int64(s.stmt, 1, static_cast<sqlite3_int64>(WordList::kMostRows));
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(s.stmt)) == SQLITE_ROW) {
    WordRow row;
    row.word = s.Column(0);
    row.transcriptions = {s.Column(1), s.Column(2)};
    row.sources = {SourceOf(sqlite3_column_int64(s.stmt, 3)),
                   SourceOf(sqlite3_column_int64(s.stmt, 4))};
    row.meaning = s.Column(5);
    rows.push_back(std::move(row));
  }
  if (code != SQLITE_DONE) return StatusOf(db, code);
  return rows;
}

void RemoveAll(FileAccess& files, const std::string& path) {
  for (const char* suffix : {"-wal", "-shm", ""}) files.Remove(path + suffix);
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

bool WordStore::Exists(const std::string& path, FileAccess& files) {
  const Result<FileInfo> info = files.Examine(path);
  return !info.ok() || info->kind != FileInfo::Kind::kNone;
}

OpenedStore WordStore::Open(const std::string& path, FileAccess& files) {
  OpenedStore opened;
  StoreOpening& o = opened.opening;
  auto failed = [&](Status why, const std::string& at) {
    o.found = StoreOpening::Found::kFailed;
    o.failure = std::move(why);
    o.failedAt = at;
    return std::move(opened);
  };
  if (Status made = MakeFolders(files, FolderOf(path), &o.failedAt); !made.ok()) {
    return failed(made, o.failedAt);
  }
  // A file this open made is removed again when the open fails: its existence would keep the
  // list at the next start.
  bool created = false;
  auto failedHere = [&](Status why) {
    if (created) RemoveAll(files, path);
    return failed(std::move(why), path);
  };
  // At most one file moved aside per open: a second would mean the new one failed too.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Result<FileInfo> info = files.Examine(path);
    if (!info.ok()) return failed(info.status(), path);
    if (info->kind == FileInfo::Kind::kFolder || info->kind == FileInfo::Kind::kOther) {
      o.found = StoreOpening::Found::kNotAFile;
      return opened;
    }
    if (info->kind == FileInfo::Kind::kNone) {
      // Made here with the user's mode alone, so its log and index (which SQLite gives the
      // database's mode) are private too, whatever the folder's or the umask's.
      if (Status made = files.CreateFile(path, "", 0600); !made.ok()) return failed(made, path);
      created = true;
    }
    Connection c;
    int code = Connect(path, c);
    if (code != SQLITE_OK) return failedHere(StatusOf(c.db, code));
    int version = 0;
    const Found found = Examine(c.db, &version);
    if (found == Found::kCannotOpen) return failedHere(StatusOf(c.db, sqlite3_errcode(c.db)));
    if (found == Found::kNewer) {
      // Read as it is and closed without a write: the newer version may still need it.
      if (Result<std::vector<WordRow>> rows = Load(c.db); rows.ok()) o.rows = std::move(*rows);
      o.found = StoreOpening::Found::kNewer;
      return opened;
    }
    if (found == Found::kDamaged || found == Found::kForeign) {
      o.damaged = found == Found::kDamaged;
      if (attempt > 0) return failedHere(Status::Error(Status::Code::kDamaged, "made again"));
      sqlite3_close(c.Release());  // closed before its file moves
      const std::string aside = MoveAside(files, path, o.damaged ? "damaged" : "foreign");
      if (aside.empty()) {
        return failed(Status::Error(Status::Code::kDamaged, "cannot be moved aside"), path);
      }
      o.found = StoreOpening::Found::kMovedAside;
      o.movedAsideTo = aside;
      continue;
    }
    code = Configure(c.db);
    if (code == SQLITE_OK && found != Found::kOurs) code = Upgrade(c.db);
    if (code != SQLITE_OK) return failedHere(StatusOf(c.db, code));
    Result<std::vector<WordRow>> rows = Load(c.db);
    if (!rows.ok()) {
      o.found = StoreOpening::Found::kUnreadable;
      o.failure = rows.status();
      return opened;
    }
    const Result<FileInfo> file = files.Examine(path);
    if (!file.ok()) return failedHere(file.status());
    o.rows = std::move(*rows);
    opened.store.reset(new WordStore(c.Release(), files, path, *file));
    return opened;
  }
  return opened;
}

Status WordStore::Delete(const std::string& path, FileAccess& files) {
  const Result<FileInfo> info = files.Examine(path);
  if (info.ok() && info->kind != FileInfo::Kind::kFile && info->kind != FileInfo::Kind::kNone) {
    return Status::Error(Status::Code::kGone, "not a plain file at the path");
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string file = path + suffix;
    if (Status removed = files.Remove(file); !removed.ok()) {
      return Status::Error(removed.code(), file + "：" + removed.detail());
    }
  }
  return {};
}

WordStore::~WordStore() { sqlite3_close(db_); }

Status WordStore::Begin() {
  const int code = Exec(db_, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return StatusOf(db_, code);
  // Under the write lock: no commit of ours goes into a file that another program has
  // deleted (its rows would be lost with it) or replaced.
  const Result<FileInfo> now = files_.Examine(path_);
  if (now.ok() && now->kind == FileInfo::Kind::kFile && now->device == file_.device &&
      now->inode == file_.inode) {
    return {};
  }
  Exec(db_, "ROLLBACK");
  if (!now.ok()) return now.status();
  return Status::Error(Status::Code::kGone, now->kind == FileInfo::Kind::kNone
                                                ? "the file was removed"
                                                : "another file is at the path");
}

Status WordStore::Add(const std::vector<WordRow>& oldestFirst) {
  if (Status begun = Begin(); !begun.ok()) return begun;
  int code = SQLITE_DONE;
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
    const Status failed = StatusOf(db_, code);
    Exec(db_, "ROLLBACK");
    return failed;
  }
  return Commit(db_);
}

Status WordStore::Remove(const std::vector<std::string>& words) {
  if (Status begun = Begin(); !begun.ok()) return begun;
  Statement remove(db_, "DELETE FROM words WHERE word = ?");
  for (const std::string& word : words) {
    remove.Bind(1, word);
    const int code = sqlite3_step(remove.stmt);
    sqlite3_reset(remove.stmt);
    if (code != SQLITE_DONE) {
      const Status failed = StatusOf(db_, code);
      Exec(db_, "ROLLBACK");
      return failed;
    }
  }
  return Commit(db_);
}

Status WordStore::Clear() {
  if (Status begun = Begin(); !begun.ok()) return begun;
  if (const int code = Exec(db_, "DELETE FROM words"); code != SQLITE_OK) {
    const Status failed = StatusOf(db_, code);
    Exec(db_, "ROLLBACK");
    return failed;
  }
  return Commit(db_);
}

}  // namespace tellavox
