// The program's own save code under the faults a careful tester brings: a writer
// killed at any moment, a file size limit, a full file system, and eight copies
// writing the settings at once. Afterwards every file holds its old or its new
// content, whole, and no temporary is left once the file is written again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <set>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "contacts/contactlist.h"
#include "data/entryfile.h"
#include "data/scrambler.h"
#include "data/settings.h"
#include "platform/profile.h"
#include "platform/posixfile.h"
#include "platform/safefile.h"
#include "recovery/recoverycopy.h"
#include "tests/support/pageversions.h"

namespace {

constexpr int16_t kKey = 23;

std::vector<TContactRecord> PhoneVersion(int v) {
  std::vector<TContactRecord> records;
  for (int i = 0; i <= v % 20; ++i)
    records.push_back(
        TContactRecord::FromTexts("v" + std::to_string(v) + " friend " + std::to_string(100 + i),
                                  "Elm Street " + std::to_string(i), "555", ""));
  return records;
}

// One kind of file the program writes: how to save version v, and which version
// the file on disk holds (-1: none whole; 0: the content before the first save).
struct TTarget {
  const char* what;
  std::function<void(int)> save;
  std::function<int()> version;
  bool resets = false;  // each save first puts the old content back
};

bool WritePlacementOf(TProfile& p, int w, int k) {
  const std::string id = "c" + std::to_string(w);
  return p.WriteInt(id, "K" + std::to_string(k), k) && WriteWindowPlacement(p, id, {w, k, w, k});
}

const std::string kUnreadable(70000, 'u');

class Faults : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

  int Temporaries() const {
    int n = 0;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
      n += IsTemporaryName(name.toStdString());
    return n;
  }

  TTarget Page() {
    const std::string path = Path("030595.abc");
    return {"page",
            [path](int v) {
              std::string text = PageVersion(v);
              WritePageFile(path, kKey, text, false);
            },
            [path] {
              const TPageLoad load = ReadPageFile(path, kKey);
              if (load.state == TPageRead::Missing) return 0;
              return load.state == TPageRead::Read ? PageVersionOf(load.text) : -1;
            }};
  }

  // Saves over a page that could not be read: the old bytes must never go.
  TTarget UnreadablePage() {
    const std::string path = Path("CHEST.abc");
    WriteFileAtomically(path, kUnreadable);
    return {"page kept aside",
            [path](int v) {
              // Each save again finds a page it cannot read.
              WriteFileAtomically(path, kUnreadable, TLinkRule::NoLink);
              std::string text = PageVersion(v);
              WritePageFile(path, kKey, text, true);
            },
            [path] {
              const TPageLoad load = ReadPageFile(path, kKey);
              if (load.state == TPageRead::Unreadable) return 0;
              return load.state == TPageRead::Read ? PageVersionOf(load.text) : -1;
            },
            true};
  }

  TTarget PhoneList() {
    const std::string path = Path("PHONE.DAT");
    return {"PHONE.DAT",
            [path](int v) {
              TContactList list(path);
              list.Load();
              while (!list.Empty()) {
                list.First();
                list.Unlink();
              }
              for (const TContactRecord& r : PhoneVersion(v)) list.InsertSorted(r);
              list.Save();
            },
            [path] {
              TContactList list(path);
              const TContactLoad load = list.Load();
              if (!load.ok || load.pieceBytes != 0) return -1;
              if (list.Empty()) return 0;
              const std::string first(list.Records().front().record.Name());
              const int v = std::atoi(first.c_str() + 1);
              const std::vector<TContactRecord> want = PhoneVersion(v);
              if (list.Size() != want.size()) return -1;
              size_t i = 0;
              for (const auto& node : list.Records())
                if (node.record.Bytes() != want[i++].Bytes()) return -1;
              return v;
            }};
  }

  // Values that belong together stay together: a password with its name, the
  // four placement values with each other; another child's section stays.
  TTarget Settings() {
    const std::string path = Path("WRENQIL.INI");
    TProfile(path).WriteString("keep", "K", "1");
    return {"WRENQIL.INI",
            [path](int v) {
              TProfile p(path);
              const std::string s = std::to_string(v);
              p.WriteStrings("abc", {{"Password", "p" + s}, {"Name", "n" + s}});
              WriteWindowPlacement(p, "abc", {v, v, v, v});
            },
            [path] {
              TProfile p(path);
              if (p.GetString("keep", "K", "") != "1") return -1;
              const std::string pw = p.GetString("abc", "Password", "");
              if (pw.empty()) return p.HasKey("abc", "Name") ? -1 : 0;
              const int v = std::atoi(pw.c_str() + 1);
              if (p.GetString("abc", "Name", "") != "n" + std::to_string(v)) return -1;
              const TWindowPlacement w = ReadWindowPlacement(p, "abc");
              const bool placed = p.HasKey("abc", "WindowPosX");
              // The placement is written after the pair: one version behind at most.
              if (placed && !(w.x == w.y && w.y == w.width && w.width == w.height &&
                              (w.x == v || w.x == v - 1)))
                return -1;
              return v;
            }};
  }

  // The copy of unsaved writing, of a page that no other target writes.
  TTarget RecoveryCopy() {
    const std::string path = RecoveryPath(Path(""), "abc");
    return {"recovery copy",
            [path](int v) { WriteRecoveryCopy(path, "010101.abc", PageVersion(v), kKey); },
            [path] {
              std::string bytes;
              if (!ReadSmallFile(AT_FDCWD, path, 1 << 20, bytes)) return errno == ENOENT ? 0 : -1;
              const std::optional<TRecovered> copy = DecodeRecoveryCopy(bytes, "abc", kKey);
              return copy && copy->pageName == "010101.abc" ? PageVersionOf(copy->text) : -1;
            }};
  }

  QTemporaryDir dir;
};

pid_t Writer(const TTarget& target, int from) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (int v = from;; ++v) target.save(v);
  }
  return pid;
}

}  // namespace

// Kills land anywhere in the save, between the first byte and the rename; each
// time the file holds a whole version and the next save leaves no temporary.
TEST_F(Faults, KilledWritersNeverLeaveAHalfWrittenFile) {
  std::mt19937 random(20261222);
  constexpr int kKills = 150;
  for (const TTarget& target :
       {Page(), UnreadablePage(), PhoneList(), Settings(), RecoveryCopy()}) {
    SCOPED_TRACE(target.what);
    int left = 0, last = 0;
    for (int kill = 0; kill < kKills; ++kill) {
      const pid_t pid = Writer(target, last + 1);
      ASSERT_GT(pid, 0);
      ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
      ::kill(pid, SIGKILL);
      ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);

      const int v = target.version();
      ASSERT_GE(v, 0) << "after kill " << kill;
      if (v != 0 || !target.resets) {
        ASSERT_GE(v, last) << "a save went back in time";
      }
      left += Temporaries() > 0;
      // The next save, by anyone, clears what the killed one left.
      last = v + 1;
      target.save(last);
      ASSERT_EQ(target.version(), last);
      ASSERT_EQ(Temporaries(), 0) << "after kill " << kill;
    }
    std::printf("%s: %d kills, %d left a temporary behind, all cleared by the next save\n",
                target.what, kKills, left);
  }
  // What the unreadable page held is still there, under a backup name.
  int backups = 0;
  for (const QString& name : QDir(dir.path()).entryList({"CHEST.abc.unreadable*"}, QDir::Files)) {
    const TPageLoad kept = ReadPageFile(dir.filePath(name).toStdString(), kKey);
    EXPECT_EQ(kept.state, TPageRead::Unreadable) << name.toStdString();
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), 70000) << name.toStdString();
    ++backups;
  }
  EXPECT_GE(backups, 1);
}

// Past a file size limit of any size, a save stores its file whole or fails and
// leaves the old one, and leaves no temporary either way.
TEST_F(Faults, FileSizeLimitGivesWholeFilesOrFailedSaves) {
  std::mt19937 random(4711);
  for (const TTarget& target : {Page(), UnreadablePage(), PhoneList(), Settings()}) {
    SCOPED_TRACE(target.what);
    int failed = 0, last = 0;
    constexpr int kTries = 40;
    for (int i = 0; i < kTries; ++i) {
      // Limits around each file's size: the settings, PHONE.DAT, the pages.
      const rlim_t top = i % 3 == 0 ? 400 : i % 3 == 1 ? 5000 : 60000;
      const rlim_t limit = std::uniform_int_distribution<rlim_t>(0, top)(random);
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        target.save(last + 1);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status)) << "killed under a limit of " << limit;
      const int v = target.version();
      ASSERT_TRUE(v == last || v == last + 1) << "limit " << limit << " gave " << v;
      failed += v == last;
      last = v;
      ASSERT_EQ(Temporaries(), 0) << "limit " << limit;
    }
    std::printf("%s: %d saves under file size limits, %d failed and kept the old file\n",
                target.what, kTries, failed);
  }
}

// A small file system of its own fills up; every save that finds no room fails
// and keeps the old file. Needs a mount of its own, which not every machine allows.
TEST_F(Faults, FullFileSystemGivesWholeFilesOrFailedSaves) {
  const std::string mountPoint = Path("small");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mountPoint)));
  int result[2];
  ASSERT_EQ(::pipe(result), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto report = [&](const std::string& text) {
      if (::write(result[1], text.data(), text.size()) < 0) ::_exit(3);
      ::_exit(0);
    };
    const int flags = ::geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    if (::unshare(flags) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("wq-small", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
      report("skip");
    const std::string page = mountPoint + "/030595.abc";
    const std::string ini = mountPoint + "/WRENQIL.INI";
    TProfile settings(ini);
    if (!settings.WriteString("abc", "Name", "Anna")) report("settings not written at all");
    int saved = 0, refused = 0, last = 0;
    for (int v = 1; v <= 40; ++v) {
      std::string text = PageVersion(v) + std::string(static_cast<size_t>(v) * 1500, 'x');
      const std::string want = text;
      if (WritePageFile(page, kKey, text, false).ok) {
        ++saved;
        last = v;
      } else {
        ++refused;
      }
      const TPageLoad load = ReadPageFile(page, kKey);
      const std::string expected = last ? PageVersion(last) + std::string(last * 1500u, 'x') : "";
      if (load.text != expected) report("page " + std::to_string(v) + " not whole");
      if (text != want) report("text on screen changed");
      // The full disk takes no settings either, and loses none.
      settings.WriteString("abc", "Notes" + std::to_string(v), std::string(2000, 'n'));
      if (settings.GetString("abc", "Name", "") != "Anna") report("settings lost");
      for (const QString& name :
           QDir(QString::fromStdString(mountPoint)).entryList(QDir::Files | QDir::Hidden))
        if (IsTemporaryName(name.toStdString())) report("temporary left: " + name.toStdString());
    }
    report(refused > 0 && saved > 0 ? "ok " + std::to_string(saved) + " saved, " +
                                          std::to_string(refused) + " refused for want of room"
                                    : "the file system never filled");
  }
  ::close(result[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  char buf[256] = {};
  const ssize_t n = ::read(result[0], buf, sizeof buf - 1);
  ::close(result[0]);
  const std::string outcome(buf, n > 0 ? static_cast<size_t>(n) : 0);
  if (outcome == "skip")
    GTEST_SKIP() << "this machine allows no file system mount of the test's own";
  ASSERT_EQ(outcome.substr(0, 3), "ok ") << outcome;
  std::printf("full file system: %s\n", outcome.c_str());
}

// Eight copies writing different children's settings at once lose nothing, and
// none of them waits long for the others.
TEST_F(Faults, EightWritersAtOnceLoseNothing) {
  const std::string path = Path("WRENQIL.INI");
  constexpr int kWriters = 8;
  constexpr int kKeys = 40;
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TProfile p(path);
      bool ok = true;
      for (int k = 0; k < kKeys; ++k) ok = WritePlacementOf(p, w, k) && ok;
      ::_exit(ok ? 0 : 1);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TProfile p(path);
  int found = 0;
  for (int w = 0; w < kWriters; ++w) {
    const std::string id = "c" + std::to_string(w);
    found += ReadWindowPlacement(p, id) == TWindowPlacement{w, kKeys - 1, w, kKeys - 1};
    for (int k = 0; k < kKeys; ++k) found += p.GetInt(id, "K" + std::to_string(k), -1) == k;
  }
  EXPECT_EQ(found, kWriters * (kKeys + 1));
}

// Two copies of the program with the address list open at once, each saving again
// and again: every friend one adds stays unless that same copy deletes it, and no
// deleted friend comes back, however the saves interleave.
TEST_F(Faults, TwoCopiesEditingTheAddressListLoseNothing) {
  const std::string path = Path("PHONE.DAT");
  constexpr int kCopies = 2, kRounds = 60;
  auto friendOf = [](int copy, int round) {
    return "copy " + std::to_string(copy) + " friend " + std::to_string(100 + round);
  };
  std::vector<pid_t> pids;
  for (int c = 0; c < kCopies; ++c) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int r = 0; r < kRounds; ++r) {
        TContactList list(path);
        if (!list.Load().ok) ::_exit(1);
        list.InsertSorted(TContactRecord::FromTexts(friendOf(c, r), "Elm Street", "555", ""));
        // Every third round this copy deletes the friend it added two rounds ago.
        if (r % 3 == 2 && list.Find(friendOf(c, r - 2))) list.Unlink();
        if (!list.Save().ok) ::_exit(2);
      }
      ::_exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  std::set<std::string> want, found;
  for (int c = 0; c < kCopies; ++c)
    for (int r = 0; r < kRounds; ++r)
      if (!(r % 3 == 0 && r + 2 < kRounds)) want.insert(friendOf(c, r));
  TContactList list(path);
  ASSERT_TRUE(list.Load().ok);
  for (const auto& node : list.Records()) found.insert(std::string(node.record.Name()));
  EXPECT_EQ(found, want);
  EXPECT_EQ(list.Size(), want.size()) << "a friend was saved twice";
  EXPECT_EQ(Temporaries(), 0);
  std::printf("two copies: %d saves each, %zu friends kept as both meant\n", kRounds, found.size());
}

// Copies a parent makes by hand beside the program's files, named as a person
// names them, outlive a thousand saves of those files.
TEST_F(Faults, UsersOwnCopiesSurviveAThousandSaves) {
  const char* copies[] = {"030595.abc.backup", "030595.abc.240524", "PHONE.DAT.backup",
                          "PHONE.DAT.240524",  "WRENQIL.INI.backup", "WRENQIL.INI.240524",
                          "CHEST.abc.backup",  "CHEST.abc.123456"};
  for (const char* name : copies) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("a copy of ") + name);
  }
  const TTarget targets[] = {Page(), PhoneList(), Settings()};
  for (int save = 1; save <= 1000; ++save) targets[save % 3].save(save);
  for (const char* name : copies) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name << " is gone";
    EXPECT_EQ(f.readAll(), QByteArray("a copy of ") + name);
  }
  EXPECT_EQ(Temporaries(), 0);
}

