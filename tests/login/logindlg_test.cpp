// The log-in and name dialogs, driven as a child would, against a settings file
// in a temporary folder. Message boxes and the name dialog are answered by a
// scripted runner.

#include "login/logindlg.h"
#include "login/loginlogic.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include "data/scrambler.h"
#include "platform/help/helpwindow.h"
#include "platform/pictures.h"
#include "tests/support/testdiary.h"
#include "platform/profile.h"
#include "platform/textcodec.h"
#include "tests/support/scriptedrunner.h"

// Lets a TMsgIcon travel in a QVariant, which the "icon" column of refusalsKeepTheDialogOpen_data
// and its QFETCH need. The macro has to stand at global scope, ahead of the first use of the type
// in a column.
Q_DECLARE_METATYPE(TMsgIcon)

namespace {

// The first two are controls of the log-in dialog, the third of the name dialog. ControlAs looks
// the fields up by these numbers, so they must match the dialogs' own.
constexpr int kIdField = 201;
constexpr int kPasswordField = 202;
constexpr int kNameField = 211;

// Types text key by key, as a keyboard that has every character would.
void TypeInto(QWidget* field, const QString& text) {
  // QTest::keyClicks is meant for plain ASCII. Here the character itself goes in the event's text,
  // with no key code, so ł, é and € reach the field too. The events go straight to the field,
  // which needs no focus, and one at a time, so a refused character does not keep the later ones
  // out.
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// One log-in run: the caller's three buffers, the runner, and the dialog on show.
struct TLogIn {
  // The dialog writes into id, password and name of this struct, so a test can read after each
  // press what a caller would have received.
  explicit TLogIn(TProfile& settings) : dlg(nullptr, id, password, name, settings) {
    // Must come before any button is pressed: from then on message boxes and the name dialog go to
    // the script instead of waiting for a user.
    dlg.SetRunner(&runner);
    dlg.show();
  }

  QLineEdit* IdField() const { return dlg.ControlAs<QLineEdit>(kIdField); }
  QLineEdit* PasswordField() const { return dlg.ControlAs<QLineEdit>(kPasswordField); }
  void Type(const QString& typedId, const QString& typedPassword) {
    TypeInto(IdField(), typedId);
    TypeInto(PasswordField(), typedPassword);
  }
  // A result of 0 can stand for "not ended" because these dialogs end with 1 for OK and 2 for
  // Cancel, unlike a plain QDialog, whose Rejected is 0.
  bool StaysOpen() const { return dlg.isVisible() && dlg.result() == 0; }

  // Members are built in this order and destroyed in reverse. The buffers and the runner must stay
  // above dlg, which is given references to the first three and a pointer to the runner.
  std::string id, password, name;
  TScriptedRunner runner;
  TLogInDlg dlg;
};

// Answers the name dialog: types name and presses OK, or presses Cancel when
// there is no name. Anything but the name dialog counts as cancelled.
std::function<int(QDialog&)> AnswerName(std::optional<QString> name) {
  // The name is captured by value, since the function is kept in the runner and called after
  // AnswerName has returned. No value means Cancel; an empty string is still a name to type and
  // would press OK.
  return [name](QDialog& dialog) {
    auto* nameDlg = qobject_cast<TGetNameDlg*>(&dialog);
    if (!nameDlg) return IDCANCEL;
    if (name) TypeInto(nameDlg->ControlAs<QLineEdit>(kNameField), *name);
    // The button is pressed directly, with no event loop. The dialog's result is then handed back
    // as if it had been run: 1 after OK with a name, 2 after Cancel.
    nameDlg->PressButton(name ? IDOK : IDCANCEL);
    return nameDlg->result();
  };
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the test of
// the same name, which then runs once for each row.
class TLogInDlgTest : public QObject {
  Q_OBJECT

private slots:
  // Run before and after each test, and for a test with a table around each row, so no row sees
  // the settings or lock files of another.
  void init();
  void cleanup();

  void newDiaryIsStoredAndRemembered();
  void idFieldHoldsLowerCaseLettersAndDigits_data();
  void idFieldHoldsLowerCaseLettersAndDigits();
  void capitalIdFindsTheChild();
  void fieldsHoldOnlyWindows1252();
  void refusalsKeepTheDialogOpen_data();
  void refusalsKeepTheDialogOpen();
  void cancelledNameStoresNothing();
  void unwritableSettingsLeaveTheLogInOpen_data();
  void unwritableSettingsLeaveTheLogInOpen();
  void cancelTouchesNothing_data();
  void cancelTouchesNothing();
  void nameDialogWantsAName_data();
  void nameDialogWantsAName();
  void helpOpensTheDialogsTopic();
  void diaryOpenElsewhereRefusesTheLogIn_data();
  void diaryOpenElsewhereRefusesTheLogIn();
  void damagedLockFileRefusesTheLogInAndSaysWhere();
  void pictureIsPaintedAtItsPlace();

private:
  // init does not create this file. Tests that must store nothing can therefore check that it
  // still does not exist.
  QString SettingsPath() const { return dir_->filePath(QStringLiteral("WRENQIL.INI")); }
  std::unique_ptr<QTemporaryDir> dir_;
};

void TLogInDlgTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  // Settings that name no data folder mean the current one, which holds the
  // diaries' lock files.
  QVERIFY(QDir::setCurrent(dir_->path()));
}

void TLogInDlgTest::cleanup() {
  // A help window opened by a test would otherwise live on into the next one. When none was opened
  // the pointer is null, and delete does nothing.
  delete HelpWindowInstance();
  dir_.reset();
}

void TLogInDlgTest::newDiaryIsStoredAndRemembered() {
  TProfile settings(SettingsPath().toStdString());
  {
    // This dialog has to be gone before the second log-in below. A successful log-in holds the
    // diary, and a hold of ab1 that was still alive would get the second one refused as already
    // open.
    TLogIn login(settings);
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks have to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(&login.dlg));
    QCOMPARE(QApplication::focusWidget(), login.IdField());
    QTest::keyClicks(login.IdField(), QStringLiteral("Ab1"));
    QTest::keyClick(login.IdField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), login.PasswordField());
    QTest::keyClicks(login.PasswordField(), QStringLiteral("Se3cret"));
    // displayText() gives what is seen on the screen, one asterisk for each of the seven
    // characters. text() would give the password itself.
    QCOMPARE(login.PasswordField()->displayText(), QStringLiteral("*******"));

    // One answer for each message box, in order: Yes to "Create a new diary?", OK to the reminder.
    // The name dialog comes between the two but goes to onDialog and takes no answer from this
    // list.
    login.runner.answers = {IDYES, IDOK};
    login.runner.onDialog = AnswerName(QStringLiteral("Anna"));
    QTest::keyClick(login.PasswordField(), Qt::Key_Return);

    QCOMPARE(login.dlg.result(), 1);
    QVERIFY(!login.dlg.isVisible());
    QCOMPARE(login.runner.dialogsRun, 1);
    QCOMPARE(login.runner.shown.size(), 2u);
    const TMessage& ask = login.runner.shown[0];
    QCOMPARE(ask.id, 1053);
    QCOMPARE(ask.text, std::string("Unknown ID.\n\nCreate a new diary?"));
    QCOMPARE(ask.icon, TMsgIcon::Question);
    QCOMPARE(ask.buttons, TMsgButtons::YesNo);
    const TMessage& reminder = login.runner.shown[1];
    QCOMPARE(reminder.id, 1250);
    QCOMPARE(reminder.text, std::string("Hello Anna, your ID is ab1 and your password is "
                                        "Se3cret.\n\nPLEASE REMEMBER YOUR PASSWORD."));
    QCOMPARE(reminder.icon, TMsgIcon::Exclamation);
    QCOMPARE(reminder.buttons, TMsgButtons::Ok);
    // The ID was typed as Ab1 and arrives in lower case. The password keeps its capital.
    QCOMPARE(login.id, std::string("ab1"));
    QCOMPARE(login.password, std::string("Se3cret"));
    QCOMPARE(login.name, std::string("Anna"));
  }

  // Read through a new TProfile, so the check does not rest on anything the first object may
  // remember. The default "?" tells a missing name from a stored one.
  const TProfile reread(SettingsPath().toStdString());
  QCOMPARE(reread.GetString("ab1", "Name", "?"), std::string("Anna"));
  std::string name;
  QCOMPARE(CheckPassword(reread, "ab1", "Se3cret", name), kPasswordRight);

  // The next log-in with the same ID and password succeeds at once.
  TLogIn again(settings);
  again.Type(QStringLiteral("ab1"), QStringLiteral("Se3cret"));
  again.dlg.PressButton(IDOK);
  QCOMPARE(again.dlg.result(), 1);
  QVERIFY(again.runner.shown.empty());
  QCOMPARE(again.name, std::string("Anna"));
}

// The ID names a section of the settings file and is part of the diary's lock file name. A slash,
// a dot, a bracket or an equals sign in it could reach another folder or break the section, so the
// field must not take them.
void TLogInDlgTest::idFieldHoldsLowerCaseLettersAndDigits_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::newRow("capitals") << "ABC"
                            << "abc";
  QTest::newRow("mixed with digits") << "zY9"
                                     << "zy9";
  QTest::newRow("parent folder") << "../"
                                 << "";
  QTest::newRow("dots and slashes between") << "a.B/"
                                            << "ab";
  QTest::newRow("section and key marks") << "x]=y"
                                         << "xy";
  QTest::newRow("blank") << "Q 7"
                         << "q7";
  QTest::newRow("accented letter") << QStringLiteral("Z\u00e99") << "z9";
  // Only characters that are kept count towards the three: "a.B/" above is four keys and leaves
  // two, while here the d finds the field full.
  QTest::newRow("more than three") << "abcd"
                                   << "abc";
}

void TLogInDlgTest::idFieldHoldsLowerCaseLettersAndDigits() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  TProfile settings(SettingsPath().toStdString());
  TLogIn login(settings);
  TypeInto(login.IdField(), typed);
  QCOMPARE(login.IdField()->text(), shown);
}

void TLogInDlgTest::capitalIdFindsTheChild() {
  TProfile settings(SettingsPath().toStdString());
  // Stored under the lower-case ID. If the field kept "ABC" as typed, the log-in could not match
  // this section and would ask about a new diary, and shown would not be empty.
  QVERIFY(StorePassword(settings, "abc", "Pw3", "Bea"));
  TLogIn login(settings);
  login.Type(QStringLiteral("ABC"), QStringLiteral("Pw3"));
  login.dlg.PressButton(IDOK);
  QCOMPARE(login.dlg.result(), 1);
  QVERIFY(login.runner.shown.empty());
  QCOMPARE(login.id, std::string("abc"));
  QCOMPARE(login.name, std::string("Bea"));
}

// A character Windows-1252 cannot hold is refused; the password shows what
// comes back from the DOS code page, the name keeps what was typed.
void TLogInDlgTest::fieldsHoldOnlyWindows1252() {
  TProfile settings(SettingsPath().toStdString());
  TLogIn login(settings);
  // ł has no place in Windows-1252 and is refused. é is the byte E9 and € the byte 80, which gives
  // the "ab\xe9\x80" expected below before its round trip.
  TypeInto(login.PasswordField(), QStringLiteral("ab\u0142\u00e9\u20ac"));
  QCOMPARE(login.PasswordField()->text(), FromWin1252(OemRoundTrip("ab\xe9\x80")));
  // Without this a round trip that changed nothing would pass the comparison above. The € has to
  // come back as something else.
  QVERIFY(!login.PasswordField()->text().endsWith(QChar(0x20ac)));

  std::string name = "before";
  TGetNameDlg nameDlg(nullptr, name);
  TScriptedRunner runner;
  nameDlg.SetRunner(&runner);
  QLineEdit* field = nameDlg.ControlAs<QLineEdit>(kNameField);
  TypeInto(field, QStringLiteral("Zo\u00eb\u0142\u00e9\u20ac"));
  QCOMPARE(field->text(), QStringLiteral("Zo\u00eb\u00e9\u20ac"));
  nameDlg.PressButton(IDOK);
  QCOMPARE(nameDlg.result(), 1);
  // The buffer receives Windows-1252 bytes, not UTF-8: ë is EB, é is E9, € is 80, and the refused
  // ł leaves no trace.
  QCOMPARE(name, std::string("Zo\xeb\xe9\x80"));
}

void TLogInDlgTest::refusalsKeepTheDialogOpen_data() {
  QTest::addColumn<QString>("id");
  QTest::addColumn<QString>("password");
  QTest::addColumn<int>("message");
  QTest::addColumn<QString>("text");
  QTest::addColumn<TMsgIcon>("icon");

  // Starts with the comma because the child's stored name goes in front of it. For b0b, whose name
  // is empty, the message begins with the comma itself.
  const QString wrong = QStringLiteral(", You entered the wrong password.\n\nPlease try again.");
  QTest::newRow("two-character ID")
      << "an"
      << "Secret7" << 1088 << "Please enter a 3 character ID." << TMsgIcon::Stop;
  // Both fields are too short here, and the expected message is the one about the ID: the ID is
  // checked before the password.
  QTest::newRow("short ID and password")
      << "an"
      << "x" << 1088 << "Please enter a 3 character ID." << TMsgIcon::Stop;
  QTest::newRow("two-character password")
      << "ann"
      << "Se" << 1087 << "Please enter a password that's 3 - 10 characters." << TMsgIcon::Stop;
  // Differs from the stored "Secret7" only in the first letter's case, so this row also shows that
  // capitals count in a password.
  QTest::newRow("wrong password") << "ann"
                                  << "secret7" << 1086 << "Anna" + wrong << TMsgIcon::Stop;
  QTest::newRow("wrong password, empty name") << "b0b"
                                              << "Hidden" << 1086 << wrong << TMsgIcon::Stop;
  QTest::newRow("unknown ID, no new diary")
      << "new"
      << "Secret7" << 1053 << "Unknown ID.\n\nCreate a new diary?" << TMsgIcon::Question;
}

void TLogInDlgTest::refusalsKeepTheDialogOpen() {
  QFETCH(QString, id);
  QFETCH(QString, password);
  QFETCH(int, message);
  QFETCH(QString, text);
  QFETCH(TMsgIcon, icon);

  TProfile settings(SettingsPath().toStdString());
  QVERIFY(StorePassword(settings, "ann", "Secret7", "Anna"));
  QVERIFY(StorePassword(settings, "b0b", "hidden", ""));
  // Taken after both children are stored and before the dialog exists. The comparison at the end
  // then fails if any refused attempt writes to the file.
  const QByteArray before = ReadFileBytes(SettingsPath());

  TLogIn login(settings);
  login.Type(id, password);
  // Every attempt is checked again, with the same answer.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The No matters in the row with the unknown ID: a Yes there would bring up the name dialog,
    // and dialogsRun must stay 0.
    login.runner.answers = {IDNO};
    login.dlg.PressButton(IDOK);
    QVERIFY(login.StaysOpen());
    // The list grows over both attempts, so it must hold 1 message and then 2: exactly one for
    // each press.
    QCOMPARE(login.runner.shown.size(), static_cast<size_t>(attempt + 1));
    const TMessage& shown = login.runner.shown.back();
    QCOMPARE(shown.id, message);
    QCOMPARE(FromWin1252(shown.text), text);
    QCOMPARE(shown.icon, icon);
  }
  QCOMPARE(login.runner.dialogsRun, 0);
  QCOMPARE(login.IdField()->text(), id);
  QCOMPARE(login.PasswordField()->text(), password);
  // A refused OK still copies the fields to the caller's buffers. Filled buffers are thus no sign
  // of success; the dialog's result is.
  QCOMPARE(QString::fromStdString(login.id), id);
  QCOMPARE(QString::fromStdString(login.password), password);
  QCOMPARE(ReadFileBytes(SettingsPath()), before);
}

void TLogInDlgTest::cancelledNameStoresNothing() {
  TProfile settings(SettingsPath().toStdString());
  TLogIn login(settings);
  login.Type(QStringLiteral("new"), QStringLiteral("Secret7"));
  login.runner.answers = {IDYES};
  login.runner.onDialog = AnswerName(std::nullopt);
  login.dlg.PressButton(IDOK);

  QCOMPARE(login.runner.dialogsRun, 1);
  QCOMPARE(login.runner.shown.size(), 1u);
  QCOMPARE(login.runner.LastId(), 1053);
  QVERIFY(login.StaysOpen());
  // The file did not exist when the test began, so this also catches a settings file created with
  // nothing useful in it. The name must be known before anything is stored.
  QVERIFY(!QFile::exists(SettingsPath()));
  QCOMPARE(login.IdField()->text(), QStringLiteral("new"));
  QCOMPARE(login.PasswordField()->text(), QStringLiteral("Secret7"));
}

void TLogInDlgTest::unwritableSettingsLeaveTheLogInOpen_data() {
  QTest::addColumn<bool>("folderInItsPlace");
  QTest::newRow("a folder where the file belongs") << true;
  QTest::newRow("the file's folder is a regular file") << false;
}

// Neither case can be written, not even by the administrator.
void TLogInDlgTest::unwritableSettingsLeaveTheLogInOpen() {
  QFETCH(bool, folderInItsPlace);
  QString path;
  if (folderInItsPlace) {
    path = SettingsPath();
    // Makes a folder whose own name is WRENQIL.INI, so the path exists but cannot be opened as a
    // file to write.
    QVERIFY(QDir().mkpath(path));
  } else {
    const QString notAFolder = dir_->filePath(QStringLiteral("config"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Uses the empty regular file "config" as if it were a folder, so no file can be made below
    // it.
    path = notAFolder + QStringLiteral("/WRENQIL.INI");
  }

  TProfile settings(path.toStdString());
  TLogIn login(settings);
  login.Type(QStringLiteral("new"), QStringLiteral("Secret7"));
  // The second answer goes to the failure message, which takes the place of the reminder. A child
  // must not be told to remember a password that was not stored.
  login.runner.answers = {IDYES, IDOK};
  login.runner.onDialog = AnswerName(QStringLiteral("Anna"));
  login.dlg.PressButton(IDOK);

  QCOMPARE(login.runner.shown.size(), 2u);
  const TMessage& failed = login.runner.shown[1];
  QCOMPARE(failed.id, login::kMsgSettingsNotWritten);
  QCOMPARE(FromWin1252(failed.text),
           "Your diary could not be created, because the settings file " + path +
               " could not be written.\n\nPlease check that its folder can be written.");
  QCOMPARE(failed.icon, TMsgIcon::Exclamation);
  QCOMPARE(failed.buttons, TMsgButtons::Ok);
  QVERIFY(login.StaysOpen());
  QCOMPARE(login.IdField()->text(), QStringLiteral("new"));
  QCOMPARE(login.PasswordField()->text(), QStringLiteral("Secret7"));
}

void TLogInDlgTest::cancelTouchesNothing_data() {
  QTest::addColumn<bool>("escape");
  QTest::newRow("Cancel button") << false;
  QTest::newRow("Esc key") << true;
}

void TLogInDlgTest::cancelTouchesNothing() {
  QFETCH(bool, escape);
  TProfile settings(SettingsPath().toStdString());
  TLogIn login(settings);
  // Set after the dialog was built, which works because it refers to these strings. They differ
  // from what is typed, so a Cancel that copied the fields would show up below.
  login.id = "old";
  login.password = "oldpass";
  login.name = "Old Name";
  login.Type(QStringLiteral("new"), QStringLiteral("Secret7"));
  if (escape)
    QTest::keyClick(login.PasswordField(), Qt::Key_Escape);
  else
    login.dlg.PressButton(IDCANCEL);

  // Both ways out must end with 2. Qt's usual result for Esc is 0, which StaysOpen reads as a
  // dialog that has not ended.
  QCOMPARE(login.dlg.result(), 2);
  QVERIFY(!login.dlg.isVisible());
  QVERIFY(login.runner.shown.empty());
  QCOMPARE(login.id, std::string("old"));
  QCOMPARE(login.password, std::string("oldpass"));
  QCOMPARE(login.name, std::string("Old Name"));
  QVERIFY(!QFile::exists(SettingsPath()));
}

void TLogInDlgTest::nameDialogWantsAName_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("result");  // 0 while the dialog stays open
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("asked");  // whether message 1089 was shown

  QTest::newRow("a name") << "Anna" << IDOK << 1 << "Anna" << false;
  // Blanks count as a name. Only a field with nothing in it is refused with message 1089.
  QTest::newRow("blanks only") << "   " << IDOK << 1 << "   " << false;
  // The limit is 19 characters: "Maximiliana" is 11, the blank makes 12 and "Augusta" 19, so "
  // Lee" no longer fits.
  QTest::newRow("longer than 19") << "Maximiliana Augusta Lee" << IDOK << 1 << "Maximiliana Augusta"
                                  << false;
  // "Bob the Builder Jr" is 18 characters and the blank after it would be the 19th, but the name
  // is expected without that blank. A blank at the end of a shorter name stays, as in "Anna "
  // below, and so do 19 blanks and nothing else.
  QTest::newRow("stopped after a blank")
      << "Bob the Builder Jr Smith" << IDOK << 1 << "Bob the Builder Jr" << false;
  QTest::newRow("a blank typed at the end") << "Anna " << IDOK << 1 << "Anna " << false;
  QTest::newRow("full of blanks") << QString(25, ' ') << IDOK << 1 << QString(19, ' ') << false;
  // The buffer ends up empty rather than "before": a refused OK has already copied the field.
  // Cancel, in the next row, leaves the buffer alone.
  QTest::newRow("empty") << "" << IDOK << 0 << "" << true;
  QTest::newRow("cancelled") << "Anna" << IDCANCEL << 2 << "before" << false;
}

void TLogInDlgTest::nameDialogWantsAName() {
  QFETCH(QString, typed);
  QFETCH(int, button);
  QFETCH(int, result);
  QFETCH(QString, name);
  QFETCH(bool, asked);

  std::string buffer = "before";
  TScriptedRunner runner;
  TGetNameDlg dlg(nullptr, buffer);
  dlg.SetRunner(&runner);
  // Needed for the isVisible() check: a dialog that was never shown would look closed even when OK
  // was refused.
  dlg.show();
  TypeInto(dlg.ControlAs<QLineEdit>(kNameField), typed);
  dlg.PressButton(button);

  QCOMPARE(dlg.result(), result);
  QCOMPARE(dlg.isVisible(), result == 0);
  QCOMPARE(QString::fromStdString(buffer), name);
  QCOMPARE(runner.shown.size(), asked ? 1u : 0u);
  if (asked) {
    QCOMPARE(runner.shown[0].id, 1089);
    QCOMPARE(runner.shown[0].text, std::string("Please enter your name."));
    QCOMPARE(runner.shown[0].icon, TMsgIcon::Stop);
  }
}

void TLogInDlgTest::diaryOpenElsewhereRefusesTheLogIn_data() {
  QTest::addColumn<QString>("id");
  QTest::newRow("a child who has a diary") << "ann";
  // No password is stored for "new". The refusal has to come before the name dialog, or two
  // windows could both be creating the same diary.
  QTest::newRow("a new diary being made elsewhere") << "new";
}

void TLogInDlgTest::diaryOpenElsewhereRefusesTheLogIn() {
  QFETCH(QString, id);
  TProfile settings(SettingsPath().toStdString());
  QVERIFY(StorePassword(settings, "ann", "Secret7", "Anna"));
  const QByteArray before = ReadFileBytes(SettingsPath());
  // The hold lasts as long as this object, so it is kept in a variable. As a temporary it would be
  // gone before the log-in below is tried.
  TDiaryHold elsewhere = HoldDiary(settings, id.toStdString());
  QVERIFY(elsewhere.lock.Held());

  TLogIn login(settings);
  QVERIFY(QTest::qWaitForWindowActive(&login.dlg));
  login.Type(id, QStringLiteral("Secret7"));
  // The ID field has the focus from the start, since Type sends its keys without moving it. Moving
  // the focus away first makes the later check prove that the refusal brought it back.
  login.PasswordField()->setFocus();
  login.runner.answers = {IDYES, IDOK};
  login.runner.onDialog = AnswerName(QStringLiteral("Nina"));
  login.dlg.PressButton(IDOK);
  QVERIFY(login.StaysOpen());
  QCOMPARE(login.runner.dialogsRun, 0);
  // Looks at the last message only, so the test does not settle whether the question about a new
  // diary comes before the refusal in the "new" row.
  QCOMPARE(login.runner.LastId(), login::kMsgDiaryInUse);
  QCOMPARE(FromWin1252(login.runner.shown.back().text),
           "The diary for the ID " + id +
               " is already open in another Wrenquill window.\n\n"
               "Please close it there, then log in again.");
  QCOMPARE(login.runner.shown.back().icon, TMsgIcon::Stop);
  QCOMPARE(QApplication::focusWidget(), login.IdField());
  QCOMPARE(ReadFileBytes(SettingsPath()), before);
  QVERIFY(!login.dlg.TakeDiaryHold().Held());

  // Once the other copy has ended, the same log-in goes through and holds the diary.
  elsewhere.lock.Release();
  login.runner.answers = {IDYES, IDOK};
  login.dlg.PressButton(IDOK);
  QVERIFY(!login.StaysOpen());
  QCOMPARE(login.dlg.result(), IDOK);
  // Takes the lock over from the dialog. It must stay in a variable until the next check: a
  // temporary would release the lock at the end of its statement, and HoldDiary would then find
  // the diary free.
  TFileLock hold = login.dlg.TakeDiaryHold();
  QVERIFY(hold.Held());
  QVERIFY(HoldDiary(settings, id.toStdString()).inUse);
}

// A folder under the lock file's name can hold no lock: the log-in is refused as
// for a diary open elsewhere, with the lock file named, never let through.
void TLogInDlgTest::damagedLockFileRefusesTheLogInAndSaysWhere() {
  TProfile settings(SettingsPath().toStdString());
  QVERIFY(StorePassword(settings, "ann", "Secret7", "Anna"));
  // The settings name no data folder, so this path lies in the current one, the temporary folder
  // set by init. Asking the program's own functions puts the obstacle exactly where the log-in
  // will look.
  const std::string lock = DiaryLockPath(ReadDataDirectory(settings), "ann");
  QVERIFY(QDir().mkdir(QString::fromStdString(lock)));

  TLogIn login(settings);
  QVERIFY(QTest::qWaitForWindowActive(&login.dlg));
  login.Type(QStringLiteral("ann"), QStringLiteral("Secret7"));
  login.dlg.PressButton(IDOK);
  QVERIFY(login.StaysOpen());
  QCOMPARE(login.runner.LastId(), login::kMsgLockDamaged);
  QCOMPARE(login.runner.shown.back().text,
           "The lock file of the diary ann is damaged:\n" + lock +
               "\n\nPlease ask a grown-up to delete it, then log in again.");
  QVERIFY(!login.dlg.TakeDiaryHold().Held());

  // rmdir removes only an empty folder, so this also shows that the refused log-in put nothing
  // inside.
  QVERIFY(QDir().rmdir(QString::fromStdString(lock)));
  // The fields still hold the ID and password. Each press tries the lock afresh, so a refusal is
  // not remembered once its cause is gone.
  login.dlg.PressButton(IDOK);
  QVERIFY(!login.StaysOpen());
  QVERIFY(login.dlg.TakeDiaryHold().Held());
}

void TLogInDlgTest::helpOpensTheDialogsTopic() {
  TProfile settings(SettingsPath().toStdString());
  TLogIn login(settings);
  login.dlg.PressButton(998);
  QVERIFY(HelpWindowInstance());
  QCOMPARE(HelpWindowInstance()->CurrentSource(), HelpTopicUrl(100));

  std::string name;
  // A child of the log-in dialog that lives on the stack. Being declared after login, it is
  // destroyed first and leaves its parent's list; the other way round the parent would delete it
  // as well.
  TGetNameDlg nameDlg(&login.dlg, name);
  nameDlg.show();
  nameDlg.PressButton(998);
  // The second dialog's Help button moves the help window to its own topic, 101 after 100, and
  // both dialogs stay open behind it.
  QCOMPARE(HelpWindowInstance()->CurrentSource(), HelpTopicUrl(101));
  QVERIFY(login.StaysOpen());
  QVERIFY(nameDlg.isVisible());
}

void TLogInDlgTest::pictureIsPaintedAtItsPlace() {
  // Both images are brought to the same format before they are compared, because QImage's equality
  // also looks at the format and an alpha channel could differ where the colours do not.
  const QImage picture = LoadBitmap(1003).toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(picture.size(), QSize(300, 300));
  TProfile settings(SettingsPath().toStdString());
  TLogIn login(settings);
  QVERIFY(QTest::qWaitForWindowExposed(&login.dlg));
  const QImage painted = login.dlg.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Cuts out the 300 by 300 area whose top left corner is at 10, 5. A picture shifted by a single
  // pixel or partly covered by a control would not be equal.
  QCOMPARE(painted.copy(10, 5, 300, 300), picture);
}

// Supplies main with a QApplication, which widgets need. The .moc file is included after it
// because a Q_OBJECT class defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TLogInDlgTest)
#include "logindlg_test.moc"
