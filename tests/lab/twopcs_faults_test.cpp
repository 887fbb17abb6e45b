// Two PCs writing one shared folder at once, one or the other killed at random:
// each "PC" is a process that reaches the folder through its own FUSE mount
// (bindfs, with its locks forwarded to the share, as NFS and SMB share them).
// Each writes its child's page, the shared settings and the shared PHONE.DAT.
// Afterwards nothing acknowledged is lost and every file is whole.
//
// The run lasts WRENQUILL_TWO_PC_SECONDS seconds (10 unless set; 60 is the
// long run). Needs FUSE (bindfs, fusermount3, /dev/fuse); where the machine
// allows no mount the test is skipped and says why.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <random>
#include <string>

#include "contacts/contactlist.h"
#include "data/entryfile.h"
#include "platform/profile.h"
#include "tests/support/pageversions.h"

namespace {

constexpr int16_t kKey = 23;
constexpr int kPcs = 2;
constexpr const char* kIds[kPcs] = {"aaa", "bbb"};
// Settings keys are reused, so the file stays the size of a real one.
constexpr int kKeySlots = 64;
// Each PC keeps this many friends of its own in PHONE.DAT: each round adds one
// and deletes the one added that many rounds before.
constexpr int kFriendsKept = 20;

std::string FriendName(int pc, int v) {
  char name[32];
  std::snprintf(name, sizeof name, "%s friend %06d", kIds[pc], v);
  return name;
}

// What a writer tells the test after each write that reported success.
struct TAck {
  int8_t pc;
  char kind;  // 'P' page, 'S' setting, 'f' PHONE.DAT save begun, 'F' PHONE.DAT saved
  int32_t version;
};

int RunSeconds() {
  const char* s = std::getenv("WRENQUILL_TWO_PC_SECONDS");
  const int n = s ? std::atoi(s) : 0;
  return n > 0 ? n : 10;
}

class TwoPcs : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    server_ = dir_.filePath("server").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(server_)));
    if (std::system("command -v bindfs >/dev/null && command -v fusermount3 >/dev/null") != 0)
      GTEST_SKIP() << "bindfs and fusermount3 (fuse3) are not installed";
    for (int pc = 0; pc < kPcs; ++pc) {
      const std::string mount = dir_.filePath(QString("pc%1").arg(pc)).toStdString();
      ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mount)));
      // No attribute or name caching: a PC sees another PC's rename at its next
      // open, as NFS (close-to-open) and SMB (leases) give it. With FUSE's
      // default second of caching a PC reads a settings file cut to its old
      // size and writes it back, and the other PC's values are gone.
      const std::string command =
          "bindfs --multithreaded --enable-lock-forwarding "
          "-o attr_timeout=0,entry_timeout=0,negative_timeout=0 '" +
          server_ + "' '" + mount + "' 2>/dev/null";
      if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "FUSE cannot mount here (bindfs failed; is there a /dev/fuse?)";
      mounts_[pc] = mount;
    }
  }

  void TearDown() override {
    for (const std::string& m : mounts_)
      if (!m.empty()) std::system(("fusermount3 -u '" + m + "' 2>/dev/null").c_str());
  }

  std::string Page(int pc, const std::string& folder) const {
    return folder + "/030595." + kIds[pc];
  }

  // A PC writing its child's page and the shared settings, from version from on.
  pid_t Writer(int pc, int from, int ackFd) const {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const std::string page = Page(pc, mounts_[pc]);
    TProfile settings(mounts_[pc] + "/WRENQIL.INI");
    auto ack = [&](char kind, int v) {
      const TAck a{static_cast<int8_t>(pc), kind, v};
      if (::write(ackFd, &a, sizeof a) != sizeof a) ::_exit(2);
    };
    for (int v = from;; ++v) {
      std::string text = PageVersion(v);
      if (WritePageFile(page, kKey, text, false).ok) ack('P', v);
      if (settings.WriteInt(kIds[pc], "K" + std::to_string(v % kKeySlots), v)) ack('S', v);
      TContactList friends(mounts_[pc] + "/PHONE.DAT");
      if (!friends.Load().ok) continue;
      friends.InsertSorted(TContactRecord::FromTexts(FriendName(pc, v), "Elm Street", "555", ""));
      if (v > kFriendsKept && friends.Find(FriendName(pc, v - kFriendsKept))) friends.Unlink();
      ack('f', v);
      if (friends.Save().ok) ack('F', v);
    }
  }

  QTemporaryDir dir_;
  std::string server_;
  std::array<std::string, kPcs> mounts_;
};

TEST_F(TwoPcs, KilledAtRandomWhileBothWriteNothingIsLostAndEveryFileIsWhole) {
  int acks[2];
  ASSERT_EQ(::pipe2(acks, O_CLOEXEC), 0);
  ASSERT_EQ(::fcntl(acks[0], F_SETFL, O_NONBLOCK), 0);

  int lastPage[kPcs] = {0, 0};
  int lastVersion[kPcs] = {0, 0};
  std::map<int, int> lastSetting[kPcs];  // slot -> newest value acknowledged
  std::set<int> friendsBegun[kPcs], friendsSaved[kPcs];
  auto drain = [&] {
    TAck a;
    while (::read(acks[0], &a, sizeof a) == sizeof a) {
      if (a.kind == 'P') lastPage[a.pc] = std::max(lastPage[a.pc], a.version);
      if (a.kind == 'S') {
        int& slot = lastSetting[a.pc][a.version % kKeySlots];
        slot = std::max(slot, a.version);
      }
      if (a.kind == 'f') friendsBegun[a.pc].insert(a.version);
      if (a.kind == 'F') friendsSaved[a.pc].insert(a.version);
      lastVersion[a.pc] = std::max(lastVersion[a.pc], a.version);
    }
  };

  pid_t writers[kPcs];
  for (int pc = 0; pc < kPcs; ++pc) writers[pc] = Writer(pc, 1, acks[1]);
  std::mt19937 random(20270102);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(RunSeconds());
  int kills = 0;
  while (std::chrono::steady_clock::now() < end) {
    ::usleep(std::uniform_int_distribution<useconds_t>(2000, 150000)(random));
    const int pc = std::uniform_int_distribution<int>(0, kPcs - 1)(random);
    ::kill(writers[pc], SIGKILL);
    ASSERT_EQ(::waitpid(writers[pc], nullptr, 0), writers[pc]);
    ++kills;
    drain();
    // The PC comes back and goes on where its acknowledged writes ended.
    writers[pc] = Writer(pc, lastVersion[pc] + 1, acks[1]);
  }
  for (pid_t w : writers) {
    ::kill(w, SIGKILL);
    ::waitpid(w, nullptr, 0);
  }
  ::close(acks[1]);
  drain();
  ::close(acks[0]);

  TProfile settings(server_ + "/WRENQIL.INI");
  for (int pc = 0; pc < kPcs; ++pc) {
    SCOPED_TRACE(kIds[pc]);
    ASSERT_GT(lastPage[pc], 0) << "the PC never saved";
    // The page holds a whole version, none older than the last one acknowledged.
    const TPageLoad page = ReadPageFile(Page(pc, server_), kKey);
    ASSERT_EQ(page.state, TPageRead::Read);
    const int v = PageVersionOf(page.text);
    EXPECT_GE(v, lastPage[pc]) << "a whole page of an older version, or none";
    // Every setting either PC was told was stored is there.
    for (const auto& [slot, value] : lastSetting[pc])
      EXPECT_GE(settings.GetInt(kIds[pc], "K" + std::to_string(slot), -1), value)
          << "slot " << slot;
  }

  // PHONE.DAT is whole, and holds every friend whose save either PC was told
  // about, unless a later save (told or not) deleted it.
  TContactList friends(server_ + "/PHONE.DAT");
  const TContactLoad load = friends.Load();
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(load.pieceBytes, 0u);
  std::set<std::string> names;
  for (const auto& node : friends.Records()) names.insert(std::string(node.record.Name()));
  for (int pc = 0; pc < kPcs; ++pc) {
    EXPECT_FALSE(friendsSaved[pc].empty()) << kIds[pc] << " never saved PHONE.DAT";
    for (int v : friendsSaved[pc]) {
      if (!friendsBegun[pc].count(v + kFriendsKept)) {
        EXPECT_TRUE(names.count(FriendName(pc, v))) << "lost: " << FriendName(pc, v);
      }
    }
  }

  // A request a killed writer had already sent may still be carried out by the
  // mount after the writer is gone (a temporary made, a rename done). Wait,
  // bounded, until the shared folder stops changing, so that what the saves
  // below must clear is all there before they run.
  auto listing = [&] {
    return QDir(QString::fromStdString(server_)).entryList(QDir::Files | QDir::Hidden);
  };
  QStringList before = listing();
  for (int i = 0; i < 40; ++i) {
    ::usleep(50000);
    QStringList now = listing();
    if (now == before) break;
    before = std::move(now);
  }

  // The next save through either PC clears what killed saves left behind.
  for (int pc = 0; pc < kPcs; ++pc) {
    std::string text = PageVersion(1);
    ASSERT_TRUE(WritePageFile(Page(pc, mounts_[pc]), kKey, text, false).ok);
    ASSERT_TRUE(TProfile(mounts_[pc] + "/WRENQIL.INI").WriteInt(kIds[pc], "Done", 1));
    // Each file's leftover goes with the next save of that file.
    TContactList list(mounts_[pc] + "/PHONE.DAT");
    ASSERT_TRUE(list.Load().ok);
    ASSERT_TRUE(list.Save().ok);
  }
  const QStringList kept = {"030595.aaa", "030595.bbb", "WRENQIL.INI", "WRENQIL.INI.lock",
                            "PHONE.DAT"};
  for (const QString& name :
       QDir(QString::fromStdString(server_)).entryList(QDir::Files | QDir::Hidden))
    EXPECT_TRUE(kept.contains(name)) << "left behind: " << name.toStdString();
  std::printf(
      "two PCs for %d s: %d kills; pages at versions %d and %d; PHONE.DAT saved %zu and %zu "
      "times, %zu friends now\n",
      RunSeconds(), kills, lastPage[0], lastPage[1], friendsSaved[0].size(),
      friendsSaved[1].size(), names.size());
}

// Both PCs have the list open; each adds a friend and saves, within the same
// second and at the same length of file: the second save sees that PHONE.DAT is
// no longer the file it read, and both friends are kept.
TEST_F(TwoPcs, PhoneListChangedOnBothKeepsEveryFriendOfBoth) {
  {
    TContactList first(mounts_[0] + "/PHONE.DAT");
    ASSERT_TRUE(first.Load().ok);
    first.InsertSorted(TContactRecord::FromTexts("Cleo", "Oak Lane 1", "111", ""));
    ASSERT_TRUE(first.Save().ok);
  }
  TContactList a(mounts_[0] + "/PHONE.DAT"), b(mounts_[1] + "/PHONE.DAT");
  ASSERT_TRUE(a.Load().ok);
  ASSERT_TRUE(b.Load().ok);
  a.InsertSorted(TContactRecord::FromTexts("Anna", "Elm Street 1", "555", ""));
  b.InsertSorted(TContactRecord::FromTexts("Bert", "Elm Street 2", "556", ""));
  ASSERT_TRUE(a.Save().ok);
  const TContactSave saved = b.Save();
  ASSERT_TRUE(saved.ok);
  EXPECT_TRUE(saved.merged);

  TContactList result(server_ + "/PHONE.DAT");
  ASSERT_TRUE(result.Load().ok);
  std::vector<std::string> names;
  for (const auto& node : result.Records()) names.emplace_back(node.record.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
}

// The same child's page open on both PCs (a mount whose locks stay on each PC,
// and a presence that lapsed): the page is saved on both, within the same
// second and at the same length. The second save keeps the first one's version
// beside the page.
TEST_F(TwoPcs, PageChangedOnBothKeepsBothVersions) {
  const std::string onA = Page(0, mounts_[0]), onB = Page(0, mounts_[1]);
  std::string text = "Monday.";
  ASSERT_TRUE(WritePageFile(onA, kKey, text, false).ok);
  const TPageLoad readA = ReadPageFile(onA, kKey), readB = ReadPageFile(onB, kKey);
  ASSERT_EQ(readB.text, "Monday.");
  auto copyOn = [](const std::string& mount) {
    return TPageCheck{{}, [mount](int n) { return mount + "/030595~" + std::to_string(n) + ".aaa"; }};
  };
  TPageCheck checkA = copyOn(mounts_[0]), checkB = copyOn(mounts_[1]);
  checkA.read = readA.stamp;
  checkB.read = readB.stamp;

  std::string fromB = "Sunday.";
  const TPageSave savedB = WritePageFile(onB, kKey, fromB, false, &checkB);
  ASSERT_TRUE(savedB.ok);
  EXPECT_EQ(savedB.otherPath, "") << "B's page was the one it read";
  std::string fromA = "Friday.";
  const TPageSave savedA = WritePageFile(onA, kKey, fromA, false, &checkA);
  ASSERT_TRUE(savedA.ok);
  EXPECT_EQ(savedA.otherPath, mounts_[0] + "/030595~1.aaa");

  EXPECT_EQ(ReadPageFile(Page(0, server_), kKey).text, "Friday.");
  EXPECT_EQ(ReadPageFile(server_ + "/030595~1.aaa", kKey).text, "Sunday.");
}

}  // namespace
