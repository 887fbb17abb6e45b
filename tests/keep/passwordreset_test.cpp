/*
 * Checks that ResetPassword moves a child's whole diary to a new password, or refuses and leaves
 * things as they were. The fixture writes pages for two children; the tests reset Ann's password
 * and then look at her pages, the log-in decision, the other child's bytes and whether a change is
 * still pending.
 */
#include <gtest/gtest.h>

#include "data/entryfile.h"
#include "keep/keepmessages.h"
#include "keep/passwordreset.h"
#include "login/loginlogic.h"
#include "platform/filelock.h"
#include "resources/strings.h"
#include "tests/keep/keepdiary.h"

namespace {

class PasswordReset : public ::testing::Test {
protected:
  // Ann has one of each kind of page a reset must reach: a dated page, the chest and a restored
  // copy.
  void SetUp() override {
    d.AddChild("ann", "forgotten", "Ann");
    d.WritePage("030595.ann", "one", "forgotten");
    d.WritePage("CHEST.ann", "gold", "forgotten");
    d.WritePage("030595~1.ann", "a restored copy", "forgotten");
    d.AddChild("bob", "hidden", "Bob");
    d.WritePage("030595.bob", "bob's", "hidden");
  }
  // Gives a marker in place of the text when the page cannot be read, so an unreadable page is not
  // mistaken for an empty one.
  std::string Open(const std::string& file, const std::string& password) {
    const TPageLoad load = ReadPageFile(d.Data() + file, KeyFromText(password));
    return load.state == TPageRead::Read ? load.text : "<unreadable>";
  }
  TKeepDiary d;
};

TEST_F(PasswordReset, EveryPageOfTheChildOpensWithTheNewPasswordAndNoOtherChildChanges) {
  const std::string bobBefore = d.Raw("030595.bob");
  const TResetOutcome out = ResetPassword(d.Data(), d.Settings(), "ann", "newone");
  ASSERT_TRUE(out.ok) << out.why;
  // Ann's three pages; Bob's is neither counted nor touched.
  EXPECT_EQ(out.pages, 3u);
  EXPECT_EQ(Open("030595.ann", "newone"), "one");
  EXPECT_EQ(Open("CHEST.ann", "newone"), "gold");
  EXPECT_EQ(Open("030595~1.ann", "newone"), "a restored copy");
  EXPECT_EQ(DecideLogIn("ann", "newone", d.Settings()).step, TLogInStep::Accept);
  EXPECT_EQ(DecideLogIn("ann", "forgotten", d.Settings()).step, TLogInStep::WrongPassword);
  EXPECT_EQ(d.Raw("030595.bob"), bobBefore);
  // A finished change must leave no journal behind that would make it look interrupted.
  EXPECT_FALSE(ResetPending(d.Data(), "ann"));
}

TEST_F(PasswordReset, RefusalsChangeNothing) {
  const std::string settingsBefore = ReadBytes(d.Settings().Path());
  const std::string pageBefore = d.Raw("030595.ann");
  // The expected reason is compared in full, so each row also shows which check turned the request
  // away.
  struct Case {
    const char* what;
    std::string id, password;
    bool loggedIn;
    std::string why;
  } cases[] = {
      {"a password too short", "ann", "ab", false, FormatString(login::kMsgShortPassword, {})},
      {"an unknown ID", "zed", "newone", false, FormatString(keep::kMsgNoDiary, {"zed"})},
      {"a bad ID", "../", "newone", false, FormatString(login::kMsgBadId, {})},
      {"the child logged in", "ann", "newone", true, FormatString(keep::kMsgDiaryOpen, {"ann"})},
  };
  for (Case& c : cases) {
    // Declared outside the if so that the lock is held during ResetPassword and let go at the end
    // of each round. In the other rows it holds nothing.
    TFileLock loggedIn;
    if (c.loggedIn) loggedIn = TFileLock(DiaryLockPath(d.Data(), "ann"), TFileLock::TWait::DontBlock);
    const TResetOutcome out = ResetPassword(d.Data(), d.Settings(), c.id, c.password);
    EXPECT_FALSE(out.ok) << c.what;
    EXPECT_EQ(out.why, c.why) << c.what;
    EXPECT_EQ(ReadBytes(d.Settings().Path()), settingsBefore) << c.what;
    EXPECT_EQ(d.Raw("030595.ann"), pageBefore) << c.what;
    EXPECT_FALSE(ResetPending(d.Data(), "ann")) << c.what;
  }
}

TEST_F(PasswordReset, AJournalThatIsNotWholeStopsTheChangeInsteadOfGuessing) {
  // The journal breaks off before the new key. Changing pages with a guessed key could garble
  // them, so the reset must stop, name the damage and leave the page as it is.
  WriteBytes(ResetJournalPath(d.Data(), "ann"), "Wrenquill password change 1\nfrom 3\nto");
  const std::string pageBefore = d.Raw("030595.ann");
  const TResetOutcome out = ResetPassword(d.Data(), d.Settings(), "ann", "newone");
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.why.find("damaged"), std::string::npos) << out.why;
  EXPECT_EQ(d.Raw("030595.ann"), pageBefore);
}

}  // namespace
