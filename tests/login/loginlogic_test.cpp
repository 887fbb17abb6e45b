// The log-in's close check over a real settings file, and the ID field's rule.

#include "login/loginlogic.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/scrambler.h"
#include "platform/profile.h"
#include "resources/strings.h"

namespace {

// One log-in attempt and the decision it must lead to. The name is optional so that "no name
// given" and "an empty name" stay two different results: the rows refused for their ID or password
// length expect nullopt, while an unknown ID or a child without a name expects "".
struct TDecisionCase {
  const char* what;
  std::string id;
  std::string password;
  TLogInStep step;
  int message;
  std::optional<std::string> name;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. A failing case is then printed by its description and not as the raw bytes of the struct.
void PrintTo(const TDecisionCase& c, std::ostream* os) { *os << c.what; }

class LogInDecision : public testing::TestWithParam<TDecisionCase> {
protected:
  // Gives each case its own settings with three children: ann has a password and a name, b0b a
  // password and an empty name, cat a name alone. A failed ASSERT here keeps the test body from
  // running on half-made settings.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(StorePassword(settings_, "ann", "Secret7", "Anna"));
    ASSERT_TRUE(StorePassword(settings_, "b0b", "hidden", ""));
    // A section with a name but no verifier is not a child yet.
    ASSERT_TRUE(settings_.WriteString("cat", "Name", "Cathy"));
  }

  // Must stay declared before settings_, whose path is built from it: members are initialised in
  // the order of their declaration.
  QTemporaryDir dir_;
  TProfile settings_{dir_.filePath(QStringLiteral("WRENQIL.INI")).toStdString()};
};

TEST_P(LogInDecision, DecidesWhatOkLeadsTo) {
  const TDecisionCase& c = GetParam();
  TLogInDecision d = DecideLogIn(c.id, c.password, settings_);
  EXPECT_EQ(d.step, c.step) << c.what;
  EXPECT_EQ(d.message, c.message) << c.what;
  EXPECT_EQ(d.name, c.name) << c.what;
}

// The rows also fix the order of the checks. "an" with password "x" breaks both rules and must
// report the ID (1088), and the unknown "new" with no password must report the password (1087)
// before the ID is called unknown. "Secret7890x" has 11 characters, one over the longest length
// allowed.
const TDecisionCase kDecisionCases[] = {
    {"two-character ID", "an", "Secret7", TLogInStep::BadId, 1088, std::nullopt},
    {"two-character ID, short password", "an", "x", TLogInStep::BadId, 1088, std::nullopt},
    {"two-character ID, no password", "an", "", TLogInStep::BadId, 1088, std::nullopt},
    {"empty ID", "", "Secret7", TLogInStep::BadId, 1088, std::nullopt},
    {"ID with a dot", "a.n", "Secret7", TLogInStep::BadId, 1088, std::nullopt},
    {"ID with a bracket", "an]", "Secret7", TLogInStep::BadId, 1088, std::nullopt},
    {"two-character password", "ann", "Se", TLogInStep::ShortPassword, 1087, std::nullopt},
    {"no password", "new", "", TLogInStep::ShortPassword, 1087, std::nullopt},
    {"eleven-character password", "ann", "Secret7890x", TLogInStep::ShortPassword, 1087,
     std::nullopt},
    {"unknown ID", "new", "Secret7", TLogInStep::UnknownId, 1053, ""},
    {"right password", "ann", "Secret7", TLogInStep::Accept, 0, "Anna"},
    {"three-character password", "ann", "abc", TLogInStep::WrongPassword, 1086, "Anna"},
    {"password differs in case", "ann", "secret7", TLogInStep::WrongPassword, 1086, "Anna"},
    {"wrong password, empty name", "b0b", "Hidden", TLogInStep::WrongPassword, 1086, ""},
    {"right password, empty name", "b0b", "hidden", TLogInStep::Accept, 0, ""},
    {"name but no verifier", "cat", "Secret7", TLogInStep::UnknownId, 1053, "Cathy"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LogInDecision, testing::ValuesIn(kDecisionCases));

TEST(LogInMessages, TextsAreTheStringTables) {
  EXPECT_EQ(LoadString(login::kMsgBadId), "Please enter a 3 character ID.");
  EXPECT_EQ(LoadString(login::kMsgShortPassword),
            "Please enter a password that's 3 - 10 characters.");
  // A child without a name gives an empty argument, so the message then starts with the bare
  // comma.
  EXPECT_EQ(FormatString(login::kMsgWrongPassword, {""}),
            ", You entered the wrong password.\n\nPlease try again.");
  EXPECT_EQ(LoadString(login::kMsgUnknownId), "Unknown ID.\n\nCreate a new diary?");
  EXPECT_EQ(FormatString(login::kMsgSettingsNotWritten, {"/x/WRENQIL.INI"}),
            "Your diary could not be created, because the settings file /x/WRENQIL.INI could "
            "not be written.\n\nPlease check that its folder can be written.");
}

TEST(LogInMessages, DiaryInUseNamesTheIdAndTheWayOut) {
  EXPECT_EQ(FormatString(login::kMsgDiaryInUse, {"ann"}),
            "The diary for the ID ann is already open in another Wrenquill window.\n\n"
            "Please close it there, then log in again.");
}

class DiaryHold : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(settings_.WriteString("File Locations", "DiaryDirectory",
                                      dir_.path().toStdString() + "/"));
  }
  QTemporaryDir dir_;
  TProfile settings_{dir_.filePath(QStringLiteral("WRENQIL.INI")).toStdString()};
};

// One copy of the program per child: the second log-in as the same child is
// refused while the first holds the diary, other children are not.
TEST_F(DiaryHold, OneHolderPerChild) {
  // Both holds for ann are taken within one process, so the lock must clash there too. A POSIX
  // record lock from fcntl would not do, as it belongs to the process and would be granted twice.
  TDiaryHold first = HoldDiary(settings_, "ann");
  ASSERT_TRUE(first.lock.Held());
  EXPECT_FALSE(first.inUse);

  TDiaryHold second = HoldDiary(settings_, "ann");
  EXPECT_FALSE(second.lock.Held());
  EXPECT_TRUE(second.inUse);
  EXPECT_TRUE(HoldDiary(settings_, "b0b").lock.Held());

  first.lock.Release();
  EXPECT_TRUE(HoldDiary(settings_, "ann").lock.Held());
}

TEST_F(DiaryHold, EndsWithTheProgramThatHeldIt) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Static, so that leaving the scope would not destroy it; _exit skips static destructors as
    // well, which leaves the release to the system.
    static TDiaryHold held = HoldDiary(settings_, "ann");
    // Ends without letting go on its own, as a killed program would.
    _exit(held.lock.Held() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Exit status 0 says that the child process really held the lock. Without this check the hold
  // below could succeed just because nothing was ever locked.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  TDiaryHold hold = HoldDiary(settings_, "ann");
  EXPECT_TRUE(hold.lock.Held());
  EXPECT_FALSE(hold.inUse);
}

// A hold that cannot be taken never counts as free: a second copy could then save
// over the first one's pages. The child learns why, and where the lock file is.
TEST_F(DiaryHold, LockThatCannotBeTakenRefusesTheLogIn) {
  const std::string lock = dir_.path().toStdString() + "/.wrenquill-ann.lock";
  struct Case {
    const char* what;
    std::function<void()> make;
    int message;
  };
  // The last case must stay last: it points the settings at a folder that does not exist, and
  // nothing in the loop points them back.
  const Case cases[] = {
      {"a folder", [&] { ASSERT_EQ(::mkdir(lock.c_str(), 0700), 0); }, login::kMsgLockDamaged},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, login::kMsgLockDamaged},
      {"a link", [&] { ASSERT_EQ(::symlink("elsewhere", lock.c_str()), 0); },
       login::kMsgLockDamaged},
      {"no data folder",
       [&] {
         ASSERT_TRUE(settings_.WriteString("File Locations", "DiaryDirectory",
                                           dir_.path().toStdString() + "/missing/"));
       },
       login::kMsgLockNotMade},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An ASSERT that fails in here leaves just the lambda, so the checks below still run for that
    // case.
    c.make();
    TDiaryHold hold = HoldDiary(settings_, "ann");
    EXPECT_FALSE(hold.lock.Held());
    // inUse means that the log-in is refused, not that another copy was seen: nobody holds the
    // diary here.
    EXPECT_TRUE(hold.inUse);
    EXPECT_EQ(hold.message, c.message);
    EXPECT_EQ(hold.path, DiaryLockPath(ReadDataDirectory(settings_), "ann"));
    ::rmdir(lock.c_str());
    ::unlink(lock.c_str());
  }
  EXPECT_EQ(FormatString(login::kMsgLockDamaged, {"ann", "/d/.wrenquill-ann.lock"}),
            "The lock file of the diary ann is damaged:\n/d/.wrenquill-ann.lock\n\nPlease ask a "
            "grown-up to delete it, then log in again.");
}

// While a grown-up's password change is unfinished, some pages are scrambled for
// one password and some for the other: a page saved then could never be read.
TEST_F(DiaryHold, AnUnfinishedPasswordChangeRefusesTheLogInUntilItIsDone) {
  // An empty file is enough: the journal's presence refuses the log-in, whatever it holds. It
  // stops ann alone, and removing it lets her in again with no other step.
  const std::string journal = PasswordChangeJournalPath(ReadDataDirectory(settings_), "ann");
  QFile f(QString::fromStdString(journal));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  TDiaryHold hold = HoldDiary(settings_, "ann");
  EXPECT_FALSE(hold.lock.Held());
  EXPECT_TRUE(hold.inUse);
  EXPECT_EQ(hold.message, login::kMsgPasswordChangeUnfinished);
  EXPECT_EQ(hold.path, journal);
  EXPECT_TRUE(HoldDiary(settings_, "b0b").lock.Held());
  ASSERT_TRUE(QFile::remove(QString::fromStdString(journal)));
  EXPECT_FALSE(HoldDiary(settings_, "ann").inUse);
}

TEST(IdField, CapitalsBecomeLowerCase) {
  EXPECT_EQ(IdFieldText(QStringLiteral("ABC")), QStringLiteral("abc"));
  EXPECT_EQ(IdFieldText(QStringLiteral("aZ9")), QStringLiteral("az9"));
  EXPECT_EQ(IdFieldText(QString()), QString());  // a field emptied by the child
}

// One refused character refuses the whole text: "a b" gives nullopt, not "ab". The ID becomes a
// section name in the settings and part of file names such as .wrenquill-ann.lock, where brackets,
// dots and slashes have a meaning. Letters outside a to z, such as é, are refused as well.
TEST(IdField, RefusesAllButLettersAndDigits) {
  for (const char16_t* typed : {u"../", u".", u"a.b", u"]", u"[a]", u"=", u"a=", u" ", u"a b",
                                u"\t", u"/", u"\\", u";", u"\u00e9", u"\u00c9", u"\u0131"}) {
    EXPECT_EQ(IdFieldText(QString::fromUtf16(typed)), std::nullopt)
        << QString::fromUtf16(typed).toStdString();
  }
}

}  // namespace
