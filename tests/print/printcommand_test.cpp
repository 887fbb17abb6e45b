// Print and Print Preview from the main window, and Print List and Preview from
// the address list, with the print dialog answered by the test and the output
// read back from the PDF file.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "app/diaryeditor.h"
#include "app/mainframe.h"
#include "contacts/contactdlg.h"
#include "contacts/contactlist.h"
#include "page/editsearch.h"
#include "platform/printer.h"
#include "platform/profile.h"
#include "resources/commands.h"
#include "resources/dialogs.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testeditor.h"

namespace {

// The PDF's text, page by page, as pdftotext gives it.
QStringList PdfPages(const QString& path) {
  QProcess p;
  p.start(QStringLiteral(PDFTOTEXT), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The header of page n, with the spaces as the PDF's text gives them.
QRegularExpression Header(int n) {
  return QRegularExpression(QStringLiteral("Page %1 +- +Wrenquill Entry for Anna").arg(n));
}

// Answers the print dialog with a PDF file, the preview by painting its pages;
// any other dialog (the word game at the start) is cancelled.
struct TPrintRunner : TScriptedRunner {
  QString pdf;
  int printDialogs = 0;
  QString offered;  // the PDF file's name the print dialog opened with
  int previewPages = -1;
  std::function<void()> duringDialog;  // runs while the print or preview dialog is up

  // Starts afresh; the answers refer to this runner, so it is never copied.
  void Reset(const QString& pdfPath) {
    shown.clear();
    answers.clear();
    pdf = pdfPath;
    printDialogs = 0;
    previewPages = -1;
    duringDialog = nullptr;
    onDialog = [this](QDialog& dialog) {
      if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
        ++printDialogs;
        offered = QFileInfo(print->printer()->outputFileName()).fileName();
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        print->printer()->setResolution(300);
        if (duringDialog) duringDialog();
        return static_cast<int>(QDialog::Accepted);
      }
      if (qobject_cast<QPrintPreviewDialog*>(&dialog)) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        if (!preview) return static_cast<int>(QDialog::Rejected);
        preview->updatePreview();
        if (duringDialog) duringDialog();
        // Painted again after the change: the printout still shows what it was given.
        preview->updatePreview();
        previewPages = preview->pageCount();
        return static_cast<int>(QDialog::Accepted);
      }
      return static_cast<int>(QDialog::Rejected);
    };
  }
};

}  // namespace

class PrintCommandTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<TProfile> settings;
  TPrintRunner runner;
  std::unique_ptr<TMainFrame> frame;
  TDiaryEditor* editor = nullptr;

  bool Enabled(int id) {
    frame->UpdateCommands();
    QAction* a = frame->Action(id);
    return a && a->isEnabled();
  }
  void Trigger(int id) {
    QAction* a = frame->Action(id);
    QVERIFY2(a, "missing action");
    frame->UpdateCommands();
    QVERIFY2(a->isEnabled(), "action disabled");
    a->trigger();
  }
  void Type(const QString& text) { QTest::keyClicks(editor->Edit(), text); }
  std::string LongEntry() {
    std::string text;
    for (int i = 1; i <= 45; ++i)
      text += "This is line " + std::to_string(i) + " of a long day\r\n";
    return text;
  }

private slots:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    settings =
        std::make_unique<TProfile>(dir->filePath(QStringLiteral("WRENQIL.INI")).toStdString());
    settings->WriteString("File Locations", "DiaryDirectory", dir->path().toStdString() + "/");
    runner.Reset(dir->filePath(QStringLiteral("page.pdf")));
    editor = MakeTestEditor(*settings, runner).release();
    frame = std::make_unique<TMainFrame>(editor, TWindowPlacement{}, nullptr);
    editor->SetupWindow();
    frame->show();
    editor->Edit()->setFocus();
  }
  void cleanup() { frame.reset(); }

  void printPreviewSitsBelowPrintInTheFileMenu() {
    QMenu* file = nullptr;
    for (QAction* a : frame->menuBar()->actions())
      if (a->menu() && a->text() == QStringLiteral("&File")) file = a->menu();
    QVERIFY(file);
    const QList<QAction*> items = file->actions();
    const qsizetype print = items.indexOf(frame->Action(CM_FILEPRINT));
    QVERIFY(print >= 0 && print + 1 < items.size());
    QCOMPARE(items[print + 1], frame->Action(CM_FILEPRINTPREVIEW));
    QCOMPARE(items[print + 1]->text(), QStringLiteral("Print Pre&view"));
  }

  void printNeedsAPageThatIsNotEmpty() {
    QVERIFY(!Enabled(CM_FILEPRINT));
    QVERIFY(!Enabled(CM_FILEPRINTPREVIEW));
    // A page holding only a line break has two lines and can be printed.
    QTest::keyClick(editor->Edit(), Qt::Key_Return);
    QVERIFY(Enabled(CM_FILEPRINT));
    QVERIFY(Enabled(CM_FILEPRINTPREVIEW));
    QTest::keyClick(editor->Edit(), Qt::Key_Backspace);
    QVERIFY(!Enabled(CM_FILEPRINT));
  }

  // What prints is the page as it was when Print was chosen, even when the child
  // types into it while the print dialog is up.
  void printSendsThePageAsItWasChosen() {
    Type(QStringLiteral("My best day"));
    runner.duringDialog = [this] { editor->Edit()->SetStoredText("Something else"); };
    Trigger(CM_FILEPRINT);
    QCOMPARE(runner.printDialogs, 1);
    QVERIFY(runner.shown.empty());
    const QStringList pages = PdfPages(runner.pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY2(pages[0].contains(Header(1)), qPrintable(pages[0]));
    QVERIFY(pages[0].contains(QStringLiteral("My best day")));
    QVERIFY(!pages[0].contains(QStringLiteral("Something else")));
  }

  // The page prints in the font the child chose for it.
  void printUsesThePagesFont() {
    Trigger(CM_FONTOPENDYSLEXIC);
    Type(QStringLiteral("Letters that stay put"));
    Trigger(CM_FILEPRINT);
    QVERIFY(PdfPages(runner.pdf).value(0).contains(QStringLiteral("Letters that stay put")));
    QProcess fonts;
    fonts.start(QStandardPaths::findExecutable(QStringLiteral("pdffonts")), {runner.pdf});
    QVERIFY(fonts.waitForFinished(30000));
    const QString listed = QString::fromUtf8(fonts.readAllStandardOutput());
    QVERIFY2(listed.contains(QStringLiteral("OpenDyslexic")), qPrintable(listed));
  }

  // The page's date is the header's second line on every page, and with the
  // child's name the name of the PDF file offered; the chest prints as the
  // Treasure Chest.
  void thePagesDateHeadsEveryPageAndNamesTheFile() {
    editor->Edit()->SetStoredText(LongEntry());
    Trigger(CM_FILEPRINT);
    QCOMPARE(runner.offered, QStringLiteral("Anna - December 22, 2026.pdf"));
    const QStringList pages = PdfPages(runner.pdf);
    QVERIFY(pages.size() >= 2);
    for (int n = 1; n <= pages.size(); ++n) {
      QStringList lines = pages[n - 1].split(QLatin1Char('\n'));
      lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
      QVERIFY2(lines.size() >= 3, qPrintable(pages[n - 1]));
      QVERIFY2(lines[0].contains(Header(n)), qPrintable(lines[0]));
      QCOMPARE(lines[1].trimmed(), QStringLiteral("December 22, 2026"));
      QVERIFY2(lines[2].contains(QStringLiteral("This is line")), qPrintable(lines[2]));
    }
  }
  void theChestPrintsAsTheTreasureChest() {
    Trigger(CM_TREASURECHEST);
    Type(QStringLiteral("My secret"));
    Trigger(CM_FILEPRINT);
    QCOMPARE(runner.offered, QStringLiteral("Anna - Treasure Chest.pdf"));
    const QString page = PdfPages(runner.pdf).value(0);
    QVERIFY2(page.contains(QRegularExpression(QStringLiteral("Anna\\s*\\n\\s*Treasure Chest\\s*\\n"))),
             qPrintable(page));
  }

  void printGoesOnToFurtherPages() {
    editor->Edit()->SetStoredText(LongEntry());
    Trigger(CM_FILEPRINT);
    const QStringList pages = PdfPages(runner.pdf);
    QVERIFY(pages.size() >= 2);
    for (int n = 1; n <= pages.size(); ++n) QVERIFY(pages[n - 1].contains(Header(n)));
    QVERIFY(pages.last().contains(QStringLiteral("This is line 45 of a long day")));
  }

  void previewShowsThePagesThatPrint() {
    editor->Edit()->SetStoredText(LongEntry());
    runner.duringDialog = [this] { editor->Edit()->SetStoredText("x"); };
    Trigger(CM_FILEPRINTPREVIEW);
    QVERIFY(runner.previewPages >= 2);
    const int previewed = runner.previewPages;
    editor->Edit()->SetStoredText(LongEntry());
    runner.duringDialog = nullptr;
    Trigger(CM_FILEPRINT);
    QCOMPARE(PdfPages(runner.pdf).size(), previewed);
  }

  // Print List prints the list as stored, in list order; what was typed into the
  // boxes and not yet kept is not part of it.
  void printListAndPreviewFromTheAddressList() {
    {
      TContactList list(TContactList::PathIn(dir->path().toStdString() + "/"));
      QVERIFY(list.Load().ok);
      list.InsertSorted(TContactRecord::FromTexts("Zoe", "1 Road", "555-9", ""));
      list.InsertSorted(TContactRecord::FromTexts("Adam", "2 Road", "555-1", ""));
      list.InsertSorted(TContactRecord::FromTexts("Mia", "3 Road", "", ""));
      QVERIFY(list.Save().ok);
    }
    TContactDlg dlg(editor, {dir->path().toStdString() + "/", [e = editor] { return e->Printer(); }});
    dlg.SetRunner(&runner);
    QVERIFY(dlg.SetupWindow());
    dlg.show();
    auto* name = dlg.ControlAs<QLineEdit>(kIdContactName);
    name->setText(QStringLiteral("Typed only"));

    dlg.PressButton(kIdContactPrint);
    QCOMPARE(runner.printDialogs, 1);
    QVERIFY(runner.shown.empty());
    const QStringList pages = PdfPages(runner.pdf);
    QCOMPARE(pages.size(), 1);
    const QString& page = pages[0];
    QVERIFY2(page.contains(QStringLiteral("Phone List - Page 1 of 1")), qPrintable(page));
    const qsizetype adam = page.indexOf(QStringLiteral("Adam"));
    const qsizetype mia = page.indexOf(QStringLiteral("Mia"));
    const qsizetype zoe = page.indexOf(QStringLiteral("Zoe"));
    QVERIFY(adam > 0 && adam < mia && mia < zoe);
    QVERIFY(page.contains(QStringLiteral("555-1")) && page.contains(QStringLiteral("555-9")));
    QVERIFY(!page.contains(QStringLiteral("Typed only")));
    QVERIFY(!page.contains(QStringLiteral("Road")));

    dlg.PressButton(kIdContactPreview);
    QCOMPARE(runner.previewPages, 1);
    QVERIFY(runner.shown.empty());
  }

  void printListOfNoOneTellsSo() {
    TContactDlg dlg(editor, {dir->path().toStdString() + "/", [e = editor] { return e->Printer(); }});
    dlg.SetRunner(&runner);
    QVERIFY(dlg.SetupWindow());
    for (int button : {kIdContactPrint, kIdContactPreview}) {
      runner.shown.clear();
      dlg.PressButton(button);
      QCOMPARE(runner.LastId(), 1093);
    }
    QCOMPARE(runner.printDialogs, 0);
  }
};

QTEST_MAIN(PrintCommandTest)
#include "printcommand_test.moc"
