// The address list dialog driven as a child would, over a PHONE.DAT in a
// temporary folder. Message boxes are answered by a scripted runner.

#include "contacts/contactdlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>
#include <memory>

#include "platform/animation.h"
#include "platform/dialog.h"
#include "platform/framebox.h"
#include "platform/help/helpwindow.h"
#include "platform/textcodec.h"
#include "resources/dialogs.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testdiary.h"

namespace {

// Builds the 205 bytes of one stored record: slots of 40, 50, 15 and 100 bytes, padded with zeros.
// A text longer than its slot is cut without any sign, so expected values must fit.
QByteArray Record(const QByteArray& name, const QByteArray& address = "",
                  const QByteArray& phone = "", const QByteArray& notes = "") {
  auto slot = [](QByteArray text, int width) {
    text.resize(width, '\0');
    return text;
  };
  return slot(name, 40) + slot(address, 50) + slot(phone, 15) + slot(notes, 100);
}

// One run of the dialog over the folder's PHONE.DAT.
struct TRun {
  // The runner is set here, before Open, because SetupWindow can already raise a message when it
  // refuses the file.
  explicit TRun(const QTemporaryDir& dir)
      : dlg(nullptr, {dir.path().toStdString() + "/", nullptr}) {
    dlg.SetRunner(&runner);
  }

  // Sets the dialog up and shows it; false when the set-up refused the file.
  bool Open() {
    const bool ok = dlg.SetupWindow();
    if (ok) dlg.show();
    return ok;
  }

  QLineEdit* Box(int id) const { return dlg.ControlAs<QLineEdit>(id); }
  QString Shown(int id) const { return Box(id)->text(); }
  bool Enabled(int id) const { return dlg.Control(id)->isEnabled(); }
  // Replaces what the box holds; an empty text just clears it. Key events are used because setText
  // would not send QLineEdit's textEdited signal, which real typing does.
  void Type(int id, const QString& text) {
    Box(id)->selectAll();
    QTest::keyClick(Box(id), Qt::Key_Delete);
    // Key by key, as a keyboard that has every character would.
    for (QChar c : text)
      QTest::sendKeyEvent(QTest::Click, Box(id), Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  // Both halves are needed: a dialog that was never shown also has the result 0.
  bool StaysOpen() const { return dlg.isVisible() && dlg.result() == 0; }
  const TContactList& List() const { return dlg.List(); }

  // Declared before dlg, so it outlives the dialog that points to it.
  TScriptedRunner runner;
  TContactDlg dlg;
};

constexpr int kMoveIds[] = {kIdContactFirst, kIdContactPrevious, kIdContactNext, kIdContactLast};

}  // namespace

class TContactDlgTest : public QObject {
  Q_OBJECT

private:
  QString Path() const { return dir_.filePath(QStringLiteral("PHONE.DAT")); }
  // The address and phone are derived from the name: "Adams" gets "Adams Street" and "555-Ad".
  // Records are written in the order given, so pass the names sorted when a test relies on the
  // order.
  void WriteList(std::initializer_list<QByteArray> names) {
    QByteArray bytes;
    for (const QByteArray& n : names) bytes += Record(n, n + " Street", "555-" + n.left(2));
    QVERIFY(WriteFileBytes(Path(), bytes));
  }

  QTemporaryDir dir_;

private slots:
  // Qt Test calls this before every test function, as they all share dir_. QFile::remove does not
  // delete a folder, so a test that makes one under the list's name has to remove it itself.
  void init() {
    QVERIFY(dir_.isValid());
    QFile::remove(Path());
    QFile::remove(Path() + ".partial");
  }

  void missingFileStartsAnEmptyListInTheAddingState() {
    TRun run(dir_);
    QVERIFY(run.Open());
    QCOMPARE(ReadFileBytes(Path()), QByteArray());
    // With no stored record there is nothing to move to, delete or search, while Ok, Cancel and
    // the rest stay usable.
    for (int id : kMoveIds) QVERIFY(!run.Enabled(id));
    QVERIFY(!run.Enabled(kIdContactDelete));
    QVERIFY(!run.Enabled(kIdContactSearch));
    for (int id : {kIdContactNew, kIdOk, kIdCancel, kIdContactPrint, kIdHelp})
      QVERIFY(run.Enabled(id));
    QVERIFY(run.Shown(kIdContactName).isEmpty());
    QVERIFY(run.List().Adding());

    run.dlg.PressButton(kIdContactPrint);
    QCOMPARE(run.runner.LastId(), 1093);
    QCOMPARE(run.runner.shown.back().icon, TMsgIcon::Stop);
    QCOMPARE(run.runner.shown.back().text, std::string("There's no one  to print."));
  }

  void buttonsFollowTheShownRecord() {
    WriteList({"Adams", "Miller", "Moore"});
    TRun run(dir_);
    QVERIFY(run.Open());
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Adams"));
    QCOMPARE(run.Shown(kIdContactAddress), QStringLiteral("Adams Street"));
    QCOMPARE(run.Shown(kIdContactPhone), QStringLiteral("555-Ad"));
    QVERIFY(!run.Enabled(kIdContactFirst) && !run.Enabled(kIdContactPrevious));
    QVERIFY(run.Enabled(kIdContactNext) && run.Enabled(kIdContactLast));
    QVERIFY(run.Enabled(kIdContactDelete) && run.Enabled(kIdContactSearch));

    run.dlg.PressButton(kIdContactNext);
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Miller"));
    for (int id : kMoveIds) QVERIFY(run.Enabled(id));

    run.dlg.PressButton(kIdContactLast);
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Moore"));
    QVERIFY(run.Enabled(kIdContactFirst) && run.Enabled(kIdContactPrevious));
    QVERIFY(!run.Enabled(kIdContactNext) && !run.Enabled(kIdContactLast));

    // Deleting down to one record leaves no move.
    run.dlg.PressButton(kIdContactDelete);
    // Moore was last, so deleting it shows Miller, the record before; deleting Miller then shows
    // Adams. The runner answers both questions with OK.
    run.dlg.PressButton(kIdContactDelete);
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Adams"));
    for (int id : kMoveIds) QVERIFY(!run.Enabled(id));
    QVERIFY(run.Enabled(kIdContactDelete) && run.Enabled(kIdContactSearch));
    // Two messages for two presses: every deletion asked once, and the moves before them asked
    // nothing.
    QVERIFY(run.runner.shown.size() == 2 && run.runner.LastId() == 1055);
    QCOMPARE(run.runner.shown.back().buttons, TMsgButtons::OkCancel);
    QCOMPARE(run.runner.shown.back().icon, TMsgIcon::Question);
  }

  void cancelLeavesTheFileByteForByte() {
    WriteList({"Adams", "Moore"});
    QByteArray before = ReadFileBytes(Path());
    before += "xyz";  // a short piece at the end stays too
    // The three extra bytes make the file 413 long, two whole records of 205 and a piece of 3.
    QVERIFY(WriteFileBytes(Path(), before));
    TRun run(dir_);
    QVERIFY(run.Open());
    run.dlg.PressButton(kIdContactNew);
    run.Type(kIdContactName, QStringLiteral("Baker"));
    run.dlg.PressButton(kIdContactNext);  // stores Baker, then moves on to Moore
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Moore"));
    run.Type(kIdContactName, QStringLiteral("Zimmer"));
    // Leaving the record stores the new name first, so Moore is now Zimmer in the list and Adams
    // is still the first.
    run.dlg.PressButton(kIdContactFirst);
    run.dlg.PressButton(kIdContactDelete);
    // Two loaded, plus Baker, less Adams. Renaming Moore does not change the count.
    QCOMPARE(run.List().Size(), 2u);
    run.dlg.PressButton(kIdCancel);
    QCOMPARE(run.dlg.result(), int(IDCANCEL));
    // All the edits lived in the list in memory; only Ok writes. The piece is set aside during a
    // save too, so after Cancel there is no .partial file either.
    QCOMPARE(ReadFileBytes(Path()), before);
    QVERIFY(!QFile::exists(Path() + ".partial"));
  }

  void okWritesAddsRenamesAndDeletions() {
    WriteList({"Adams", "Moore"});
    TRun run(dir_);
    QVERIFY(run.Open());
    run.dlg.PressButton(kIdContactNew);
    run.Type(kIdContactName, QStringLiteral("Baker"));
    run.Type(kIdContactPhone, QStringLiteral("555-0199"));
    run.Type(kIdContactNotes, QString::fromUtf8("caf\xc3\xa9"));
    run.dlg.PressButton(kIdContactFirst);  // Adams
    run.Type(kIdContactName, QStringLiteral("Zimmer"));
    run.dlg.PressButton(kIdContactLast);  // the renamed Adams is last now, and current
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Zimmer"));
    run.dlg.PressButton(kIdContactPrevious);  // Moore
    run.dlg.PressButton(kIdContactDelete);
    // Moore stood between Baker and Zimmer; deleting a record in the middle shows the one before
    // it.
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Baker"));
    run.dlg.PressButton(kIdOk);
    QCOMPARE(run.dlg.result(), int(IDOK));
    // The accented letter, two bytes in UTF-8, is stored as the single byte E9. Zimmer keeps the
    // address and phone of Adams, as only the name was retyped.
    QCOMPARE(ReadFileBytes(Path()), Record("Baker", "", "555-0199", "caf\xe9") +
                                        Record("Zimmer", "Adams Street", "555-Ad"));
  }

  void aFailedSaveKeepsTheDialogOpen() {
    WriteList({"Adams"});
    const QByteArray before = ReadFileBytes(Path());
    TRun run(dir_);
    QVERIFY(run.Open());
    run.dlg.PressButton(kIdContactNew);
    run.Type(kIdContactName, QStringLiteral("Baker"));
    // The file's folder can no longer take a new file under the name.
    const QString aside = dir_.filePath(QStringLiteral("aside"));
    // The real list is moved aside and a folder takes its name: a file cannot replace a folder, so
    // the save has to fail while the old bytes survive for the later comparison.
    QVERIFY(QFile::rename(Path(), aside));
    QVERIFY(QDir().mkdir(Path()));
    run.dlg.PressButton(kIdOk);
    QCOMPARE(run.runner.LastId(), 1080);
    QCOMPARE(run.runner.shown.back().icon, TMsgIcon::Stop);
    QCOMPARE(run.runner.shown.back().text,
             "Can not save:" + Path().toStdString() + "\n\nPlease check the data directory.");
    QVERIFY(run.StaysOpen());
    // Baker was taken into the list before the write failed and stays there, so the next Ok can
    // save it without any retyping.
    QCOMPARE(run.List().Size(), 2u);

    // The untouched original goes back under its name, so the second Ok finds the same content
    // that was loaded and has nothing to merge.
    QVERIFY(QDir().rmdir(Path()));
    QVERIFY(QFile::rename(aside, Path()));
    QCOMPARE(ReadFileBytes(Path()), before);
    run.dlg.PressButton(kIdOk);
    QCOMPARE(run.dlg.result(), int(IDOK));
    QCOMPARE(ReadFileBytes(Path()), Record("Adams", "Adams Street", "555-Ad") + Record("Baker"));
  }

  // Two children with the list open at once, as two copies of the program: the
  // second Ok keeps the first one's new friend, and says in one line that both
  // changes were kept.
  void secondOkKeepsTheFirstOnesFriendAndSaysSo() {
    WriteList({"Adams"});
    // Both must be open before either saves, so that each has loaded only Adams and the second
    // one's copy is out of date by the time it writes.
    TRun first(dir_), second(dir_);
    QVERIFY(first.Open() && second.Open());
    first.dlg.PressButton(kIdContactNew);
    first.Type(kIdContactName, QStringLiteral("Baker"));
    second.dlg.PressButton(kIdContactNew);
    second.Type(kIdContactName, QStringLiteral("Clark"));
    first.dlg.PressButton(kIdOk);
    QCOMPARE(first.dlg.result(), int(IDOK));
    // The file had not changed since this dialog loaded it, so there was nothing to merge and
    // nothing to tell.
    QVERIFY(first.runner.shown.empty());
    second.dlg.PressButton(kIdOk);
    QCOMPARE(second.dlg.result(), int(IDOK));
    QCOMPARE(second.runner.LastId(), 1270);
    QCOMPARE(second.runner.shown.back().text,
             std::string("The address list was changed in another Wrenquill window too, so both "
                         "changes were kept."));
    QCOMPARE(second.runner.shown.back().icon, TMsgIcon::Information);
    // The merged list is in name order, and Adams, which both copies had loaded, appears once.
    QCOMPARE(ReadFileBytes(Path()),
             Record("Adams", "Adams Street", "555-Ad") + Record("Baker") + Record("Clark"));
  }

  // A list far larger than any family keeps is not read at all.
  void anOversizedFileIsRefusedAndKept() {
    // The file is made first because resize on an unopened QFile needs one to exist. Growing it by
    // resize reaches one byte past the limit without writing all that data.
    QVERIFY(WriteFileBytes(Path(), QByteArray()));
    QVERIFY(QFile(Path()).resize(contacts::kMaxFileBytes + 1));
    TRun run(dir_);
    QVERIFY(!run.Open());
    QCOMPARE(run.runner.LastId(), 1096);
    QCOMPARE(run.runner.shown.back().icon, TMsgIcon::Stop);
    // Ok is pressed although the set-up failed: the empty list in memory must not replace the
    // file, which the size check below would show.
    run.dlg.PressButton(kIdOk);
    QCOMPARE(QFileInfo(Path()).size(), contacts::kMaxFileBytes + 1);
  }

  void anUnreadableFileClosesTheListAndIsKept() {
    // A folder under the list's name can be made on any system and cannot be read as a file,
    // whatever rights the test runs with.
    QVERIFY(QDir().mkdir(Path()));
    TRun run(dir_);
    QVERIFY(!run.Open());
    QCOMPARE(run.runner.LastId(), 1096);
    QCOMPARE(run.runner.shown.back().icon, TMsgIcon::Stop);
    QCOMPARE(run.runner.shown.back().text,
             "Can not open:\n" + Path().toStdString() +
                 "\nPlease check the data directory before entering any data.");
    run.dlg.PressButton(kIdOk);  // even Ok writes nothing over it
    QVERIFY(QFileInfo(Path()).isDir());
    // Needed for the tests that follow, since init() cannot remove a folder.
    QVERIFY(QDir().rmdir(Path()));
  }

  void deleteAsksAndNewIsDroppedByDelete() {
    WriteList({"Adams", "Moore"});
    TRun run(dir_);
    QVERIFY(run.Open());
    // Only the first question gets this answer; the later deletion finds no answer queued and is
    // taken as OK.
    run.runner.answers = {IDCANCEL};
    run.dlg.PressButton(kIdContactDelete);
    QCOMPARE(run.List().Size(), 2u);
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Adams"));

    run.dlg.PressButton(kIdContactNew);
    run.Type(kIdContactName, QStringLiteral("Baker"));
    run.dlg.PressButton(kIdContactDelete);  // answered OK: only Baker goes
    // Baker was still being added and had never entered the list, so dropping it leaves the two
    // stored records, and the one shown before New comes back.
    QCOMPARE(run.List().Size(), 2u);
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Adams"));
    QVERIFY(!run.List().Adding());
  }

  void emptyNameOfAStoredRecordStopsTheMove() {
    WriteList({"Adams", "Moore"});
    TRun run(dir_);
    QVERIFY(run.Open());
    run.Type(kIdContactName, QString());
    run.dlg.PressButton(kIdContactNext);
    QCOMPARE(run.runner.LastId(), 1094);
    QCOMPARE(run.runner.shown.back().icon, TMsgIcon::Stop);
    // The refused move leaves the boxes as typed, so the child can enter a name, while the record
    // in the list still holds the old one.
    QVERIFY(run.Shown(kIdContactName).isEmpty());
    QCOMPARE(run.Shown(kIdContactAddress), QStringLiteral("Adams Street"));
    QCOMPARE(run.List().Current()->Name(), std::string_view("Adams"));
  }

  void aMoveThatEndsTheAddingStateShowsTheRecordItWouldChange() {
    WriteList({"Adams", "Moore"});
    TRun run(dir_);
    QVERIFY(run.Open());
    run.dlg.PressButton(kIdContactLast);
    run.dlg.PressButton(kIdContactNew);
    run.dlg.PressButton(kIdContactNext);  // nothing typed, and nowhere to go
    // New had emptied the boxes, and Next ends the adding state with Moore current and no record
    // after it. The boxes must be filled again even though the position did not change; left
    // empty, they would be taken as edits to Moore on Ok.
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Moore"));
    QCOMPARE(run.Shown(kIdContactAddress), QStringLiteral("Moore Street"));
    run.dlg.PressButton(kIdOk);
    QCOMPARE(ReadFileBytes(Path()),
             Record("Adams", "Adams Street", "555-Ad") + Record("Moore", "Moore Street", "555-Mo"));
  }

  void enterRunsTheQuickSearchAndKeepsWhatWasTyped() {
    WriteList({"Adams", "Miller", "Moore"});
    TRun run(dir_);
    QVERIFY(run.Open());
    // Return presses the default button, which is Search, and not Ok. With no search text it only
    // brings up a message.
    QTest::keyClick(run.Box(kIdContactName), Qt::Key_Return);
    QCOMPARE(run.runner.LastId(), 1202);
    QCOMPARE(run.runner.shown.back().icon, TMsgIcon::Stop);
    QVERIFY(run.StaysOpen());

    run.dlg.PressButton(kIdContactNew);
    run.Type(kIdContactName, QStringLiteral("Baker"));
    run.Type(kIdContactSearchName, QStringLiteral("M"));
    QTest::keyClick(run.Box(kIdContactSearchName), Qt::Key_Enter);
    // The search stores the typed Baker first, which makes four records, then lands on the first
    // name at or after "M".
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Miller"));
    QCOMPARE(run.List().Size(), 4u);
    // The record found is shown, not a new one: editing it changes it.
    run.Type(kIdContactPhone, QStringLiteral("1"));
    run.Type(kIdContactSearchName, QStringLiteral("Zz"));
    QTest::keyClick(run.Box(kIdContactNotes), Qt::Key_Return);
    // No name sorts at or after "Zz", so the search stops at the last record. It ran from the
    // Notes box, so Return searches whichever box has the focus.
    QCOMPARE(run.Shown(kIdContactName), QStringLiteral("Moore"));
    QCOMPARE(run.List().Size(), 4u);
    QVERIFY(run.StaysOpen());
    run.dlg.PressButton(kIdOk);
    // The phone "1" is in Miller's record, which shows that the edit after the search changed the
    // found record and that the second search stored it.
    QCOMPARE(ReadFileBytes(Path()), Record("Adams", "Adams Street", "555-Ad") + Record("Baker") +
                                        Record("Miller", "Miller Street", "1") +
                                        Record("Moore", "Moore Street", "555-Mo"));
  }

  void printListWithoutAPrinter() {
    WriteList({"Adams"});
    TRun run(dir_);
    QVERIFY(run.Open());
    // Expects a machine with no printer set up; the list itself is not empty, so this is a
    // different message from the one for an empty list.
    run.dlg.PressButton(kIdContactPrint);
    QCOMPARE(run.runner.LastId(), 1083);
    QCOMPARE(run.runner.shown.back().icon, TMsgIcon::Stop);
    QVERIFY(run.StaysOpen());
  }

  void helpOpensTheAddressListTopic() {
    TRun run(dir_);
    QVERIFY(run.Open());
    run.dlg.PressButton(kIdHelp);
    QVERIFY(HelpWindowInstance());
    QCOMPARE(HelpWindowInstance()->CurrentSource(), HelpTopicUrl(kHelpContextAddressList));
    QCOMPARE(kHelpContextAddressList, 104);
    QVERIFY(run.StaysOpen());
    // The help window is separate from the dialog and would otherwise stay open into the next
    // test.
    delete HelpWindowInstance();
  }

  // At every text size each control stands inside the dialog, clear of its
  // edges; a control on a frame lies wholly inside it, clear of its lines and of
  // every title; no two controls overlap.
  void theLayoutKeepsClearOfEdgesFramesAndEachOther_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("Normal") << 1.0;
    QTest::newRow("Large") << 1.25;
    QTest::newRow("Largest") << 1.5;
  }
  void theLayoutKeepsClearOfEdgesFramesAndEachOther() {
    QFETCH(double, scale);
    // The scale is global and has to be set before the dialog is built and the margin worked out.
    // It is put back before the first check, because a failing QVERIFY returns at once and would
    // leave the scale on for later tests.
    SetDialogTextScale(scale);
    const int margin = DialogUnitsToPixels(0, 0, 6, 6).width();
    TRun run(dir_);
    SetDialogTextScale(1.0);
    QVERIFY(run.Open());
    const QRect inside = run.dlg.rect().adjusted(margin, margin, -margin, -margin);
    QList<TFrameBox*> frames;
    QList<QWidget*> titles, controls;
    // Two passes are needed: all titles must be known before the second pass can tell them from
    // controls. Only direct children are taken, as their geometry is in the dialog's own
    // coordinates.
    for (QWidget* w : run.dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!w->isVisibleTo(&run.dlg)) continue;
      auto* frame = qobject_cast<TFrameBox*>(w);
      if (frame) {
        frames << frame;
        if (frame->TitleLabel()) titles << frame->TitleLabel();
      }
    }
    for (QWidget* w : run.dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!w->isVisibleTo(&run.dlg)) continue;
      const QString name = w->accessibleName() + QLatin1Char(' ') + w->objectName();
      QVERIFY2(inside.contains(w->geometry()), qPrintable(name));
      if (!qobject_cast<TFrameBox*>(w) && !titles.contains(w)) controls << w;
    }
    // Fixed counts keep the loops below from passing just because no frame or title was found.
    QCOMPARE(frames.size(), 4);
    QCOMPARE(titles.size(), 2);
    for (QWidget* w : controls) {
      const QString name = w->accessibleName() + QLatin1Char(' ') + w->objectName();
      for (const TFrameBox* f : frames) {
        const int lw = f->LineWidth();
        // A control that does not touch a frame is skipped. One that does must fit into the frame
        // less its line on all four sides: with a line of 2, a frame 100 wide leaves 96.
        if (w->geometry().intersects(f->geometry()))
          QVERIFY2(f->geometry().adjusted(lw, lw, -lw, -lw).contains(w->geometry()),
                   qPrintable(name + QStringLiteral(" on ") + f->Title()));
      }
      for (const QWidget* t : titles) QVERIFY2(!t->geometry().intersects(w->geometry()), qPrintable(name));
      for (const QWidget* other : controls)
        if (other != w) QVERIFY2(!other->geometry().intersects(w->geometry()), qPrintable(name));
    }
    // The search stands in the Quick Search frame.
    const TFrameBox* quick = nullptr;
    for (const TFrameBox* f : frames)
      if (f->Title() == QStringLiteral("Quick Search")) quick = f;
    // Stops here when no frame has that title, since quick is used as a pointer below.
    QVERIFY(quick);
    for (int id : {kIdContactSearchName, kIdContactSearch})
      QVERIFY(quick->geometry().contains(run.dlg.Control(id)->geometry()));
  }

  void everythingIsNamedForScreenReaders() {
    TRun run(dir_);
    QVERIFY(run.Open());
    const std::pair<int, const char*> names[] = {
        {kIdContactName, "Name"},
        {kIdContactAddress, "Address"},
        {kIdContactPhone, "Phone"},
        {kIdContactNotes, "Notes"},
        {kIdContactSearchName, "Quick Search Name"},
        {kIdContactNew, "New"},
        {kIdContactSearch, "Search"},
        {kIdContactPrint, "Print List"},
    };
    for (const auto& [id, name] : names)
      QCOMPARE(run.dlg.Control(id)->accessibleName(), QString::fromLatin1(name));
    QCOMPARE(run.dlg.windowTitle(), QStringLiteral("Wrenquill - Address / Phone List"));
    QCOMPARE(run.dlg.ControlAs<QPushButton>(kIdContactFirst)->text(), QStringLiteral("| <<"));
    QVERIFY(run.dlg.ControlAs<QPushButton>(kIdContactSearch)->isDefault());
    // Each limit is one less than the slot in the file, 39 for 40 and 99 for 100, which leaves
    // room for the closing zero.
    QCOMPARE(run.Box(kIdContactName)->maxLength(), 39);
    QCOMPARE(run.Box(kIdContactAddress)->maxLength(), 49);
    QCOMPARE(run.Box(kIdContactPhone)->maxLength(), 14);
    QCOMPARE(run.Box(kIdContactNotes)->maxLength(), 99);
    QCOMPARE(run.Box(kIdContactSearchName)->maxLength(), 39);
    QCOMPARE(run.dlg.focusWidget(), run.Box(kIdContactName));
    // Tab goes through the record boxes, the button rows, the search and the bottom row.
    QWidget* w = run.Box(kIdContactName);
    for (int id :
         {kIdContactAddress, kIdContactPhone, kIdContactNotes, kIdContactFirst, kIdContactPrevious,
          kIdContactNext, kIdContactLast, kIdContactNew, kIdContactDelete, kIdContactSearchName,
          kIdContactSearch, kIdOk, kIdCancel, kIdContactPrint, kIdContactPreview, kIdHelp}) {
      // The chain also holds widgets that Tab passes over, such as labels, so these are stepped
      // past. Walking the chain instead of sending Tab keys also covers the move buttons, which
      // are disabled here because the list is empty.
      do w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus));
      QCOMPARE(w, run.dlg.Control(id));
    }
    QCOMPARE(run.dlg.Animation()->Interval(), 1000);
    QCOMPARE(run.dlg.Animation()->FrameCount(), 2);
  }
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TContactDlgTest)
#include "contactdlg_test.moc"
