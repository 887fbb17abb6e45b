// The printouts and the printer on a real PDF device, read back with pdftotext:
// where the texts land, which pages a run prints, and what the child is told
// when a run prints nothing. The print dialog is answered by the test.

#include <QAbstractPrintDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cmath>
#include <csignal>
#include <functional>

#include "contacts/contactprintout.h"
#include "platform/printer.h"
#include "print/diaryprintout.h"
#include "print/paintersurface.h"
#include "resources/dialogs.h"
#include "tests/support/scriptedrunner.h"

namespace {

constexpr int kDpi = 300;

struct TWordBox {
  double x, y;
  double right, height;
  QString text;
};
using TPdfPage = QList<TWordBox>;

// Every word of every page, with its top left corner in points from the page's.
QList<TPdfPage> ReadPdf(const QString& path) {
  QProcess p;
  p.start(QStringLiteral(PDFTOTEXT), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  QList<TPdfPage> pages;
  static const QRegularExpression token(
      QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                     "yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto m = token.globalMatch(html); m.hasNext();) {
    auto w = m.next();
    if (w.captured(0).startsWith(QLatin1String("<page"))) {
      pages.append(TPdfPage());
    } else if (!pages.isEmpty()) {
      QString text = w.captured(5);
      text.replace(QLatin1String("&amp;"), QLatin1String("&"));
      text.replace(QLatin1String("&lt;"), QLatin1String("<"));
      text.replace(QLatin1String("&gt;"), QLatin1String(">"));
      text.replace(QLatin1String("&quot;"), QLatin1String("\""));
      text.replace(QLatin1String("&apos;"), QLatin1String("'"));
      const double top = w.captured(2).toDouble();
      pages.last().append({w.captured(1).toDouble(), top, w.captured(3).toDouble(),
                           w.captured(4).toDouble() - top, text});
    }
  }
  return pages;
}

// The words whose top lies within a point of y, joined in reading order.
QString LineAt(const TPdfPage& page, double y) {
  QList<TWordBox> line;
  for (const TWordBox& w : page)
    if (std::abs(w.y - y) < 1.0) line.append(w);
  std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  QStringList words;
  for (const TWordBox& w : line) words.append(w.text);
  return words.join(QLatin1Char(' '));
}

// Where a text drawn at device pixel x, y of the printable area shows in the PDF.
struct TPlacement {
  QPointF origin;  // the printable area's top left, in points
  int dpi = kDpi;
  QPointF At(int x, int y) const { return origin + QPointF(x, y) * (72.0 / dpi); }
};

// Records what a printout draws, measuring with a painter on a device of the
// print's kind, so it lays pages out as the print does.
class TRecordingSurface : public TTextSurface {
public:
  explicit TRecordingSurface(TTextSurface& measure) : measure_(measure) {}
  TTextExtent Extent(std::string_view text) override { return measure_.Extent(text); }
  void DrawText(int x, int y, std::string_view text) override {
    drawn.append({x, y, PrintedText(text)});
  }
  struct TDrawn {
    int x, y;
    QString text;
  };
  QList<TDrawn> drawn;

private:
  TTextSurface& measure_;
};

std::string ThreePageEntry() {
  std::string text;
  for (int i = 1; i <= 60; ++i) {
    text += "Line " + std::to_string(i) + " of my day with many words to fill the paper";
    if (i % 7 == 0) text += " and even more words so this line runs on to a second line";
    text += "\r\n";
  }
  return text;
}

class PrintoutTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  TScriptedRunner runner_;
  std::unique_ptr<TPrinter> printer_;
  QString pdf_;
  // What the test does in the print dialog, after choosing the PDF file.
  std::function<void(QPrinter&)> choose_;
  int dialogs_ = 0;
  std::pair<int, int> offered_;
  int dpi_ = kDpi;

private slots:
  void init() {
    printer_ = std::make_unique<TPrinter>();
    runner_ = TScriptedRunner();
    pdf_ = dir_.filePath(QStringLiteral("out.pdf"));
    QFile::remove(pdf_);
    choose_ = nullptr;
    dialogs_ = 0;
    dpi_ = kDpi;
    runner_.onDialog = [this](QDialog& dialog) {
      auto* print = qobject_cast<QPrintDialog*>(&dialog);
      if (!print) return static_cast<int>(QDialog::Rejected);
      ++dialogs_;
      offered_ = {print->minPage(), print->maxPage()};
      QPrinter& device = *print->printer();
      device.setOutputFormat(QPrinter::PdfFormat);
      device.setOutputFileName(pdf_);
      device.setResolution(dpi_);
      device.setPageSize(QPageSize(QPageSize::A4));
      device.setPageMargins(QMarginsF(10, 15, 10, 15), QPageLayout::Millimeter);
      if (choose_) choose_(device);
      return static_cast<int>(QDialog::Accepted);
    };
  }

  // The margins are printer dots; only the font follows the resolution.
  void EntryPagesLandWhereTheLayoutSaysOnPaper_data() {
    QTest::addColumn<int>("dpi");
    QTest::newRow("300 dots per inch") << 300;
    QTest::newRow("600 dots per inch") << 600;
  }
  void EntryPagesLandWhereTheLayoutSaysOnPaper() {
    QFETCH(int, dpi);
    dpi_ = dpi;
    TDiaryPrintout printout("Anna", ThreePageEntry());
    QVERIFY(printer_->Print(nullptr, printout, true, runner_));
    QCOMPARE(dialogs_, 1);
    // The dialog offers every page from 1 to 32767.
    QCOMPARE(offered_, std::make_pair(printer::kFirstPage, printer::kLastPage));
    QVERIFY(runner_.shown.empty());
    QCOMPARE(printout.PageCount(), 3);

    const QList<TPdfPage> pdf = ReadPdf(pdf_);
    QCOMPARE(pdf.size(), 3);
    const TPlacement at{printer_->Device().pageLayout().paintRect(QPageLayout::Point).topLeft(),
                        dpi};
    // The layout again, on a device of the print's kind.
    QPrinter twin(QPrinter::HighResolution);
    twin.setOutputFormat(QPrinter::PdfFormat);
    twin.setOutputFileName(dir_.filePath(QStringLiteral("twin.pdf")));
    twin.setResolution(dpi);
    QPainter painter(&twin);
    painter.setFont(TDiaryPrintout::EntryFont(dpi));
    TPainterSurface measure(painter);

    for (int n = 1; n <= 3; ++n) {
      const TPdfPage& page = pdf[n - 1];
      TRecordingSurface layout(measure);
      printout.Pages().DrawPage(n, layout);
      QVERIFY(!layout.drawn.isEmpty());
      // The header at 50, 50 from the printable area's corner.
      const QPointF header = at.At(50, 50);
      QCOMPARE(LineAt(page, header.y()),
               QStringLiteral("Page %1 - Wrenquill Entry for Anna").arg(n));
      auto first = std::min_element(page.begin(), page.end(), [](const auto& a, const auto& b) {
        return a.y < b.y || (a.y == b.y && a.x < b.x);
      });
      QVERIFY(std::abs(first->x - header.x()) < 0.5);
      QVERIFY(std::abs(first->y - header.y()) < 1.0);
      // 18 points at any resolution: the text box of Liberation Sans is 1.117 em high.
      QVERIFY2(std::abs(first->height - 18 * 1.117) < 0.5,
               qPrintable(QString::number(first->height)));
      for (const auto& line : layout.drawn) {
        QCOMPARE(line.x, 50);
        QCOMPARE(LineAt(page, at.At(line.x, line.y).y()), line.text.simplified());
      }
      int lines = 0;
      for (const TPdfPage::value_type& w : page) lines += std::abs(w.x - at.At(50, 0).x()) < 0.5;
      QCOMPARE(lines, layout.drawn.size());  // and no other line starts at the margin
    }
  }

  // Tabs are characters of their words: each takes its own width wherever its
  // word stands, so what the layout measured is what the sheet shows.
  void TabsStayWithinTheMargins() {
    std::string text;
    for (int k = 1; k <= 8; ++k) {
      for (int i = 0; i < 12; ++i) text += std::string(static_cast<size_t>(k), 'm') + " ab\tcd ";
      text += "\r\n";
    }
    TDiaryPrintout printout("Anna", text);
    QVERIFY(printer_->Print(nullptr, printout, true, runner_));
    const QList<TPdfPage> pdf = ReadPdf(pdf_);
    QCOMPARE(pdf.size(), printout.PageCount());
    const TPlacement at{printer_->Device().pageLayout().paintRect(QPageLayout::Point).topLeft()};
    const int width = printer_->Device().pageRect(QPrinter::DevicePixel).toRect().width();
    const double right = at.At(width - 50, 0).x();
    QString printed;
    for (const TPdfPage& page : pdf) {
      for (const TWordBox& w : page) {
        QVERIFY2(
            w.right <= right + 0.5,
            qPrintable(QStringLiteral("%1 ends at %2 of %3").arg(w.text).arg(w.right).arg(right)));
        printed += w.text;
      }
    }
    QCOMPARE(printed.count(QStringLiteral("ab")), 8 * 12);
    QCOMPARE(printed.count(QStringLiteral("cd")), 8 * 12);
  }

  void PhoneListPagesLandWhereTheLayoutSaysOnPaper() {
    std::vector<TPhoneRow> rows;
    for (int i = 1; i <= 80; ++i)
      rows.push_back(
          {"Friend" + std::to_string(i), i % 9 ? "555-" + std::to_string(1000 + i) : ""});
    TContactPrintout printout("Wrenquill", rows);
    QVERIFY(printer_->Print(nullptr, printout, true, runner_));
    QCOMPARE(printout.PageCount(), 2);

    const QList<TPdfPage> pdf = ReadPdf(pdf_);
    QCOMPARE(pdf.size(), 2);
    const TPlacement at{printer_->Device().pageLayout().paintRect(QPageLayout::Point).topLeft()};
    const int h = printout.Pages().LineHeight();
    const int x2 = printer_->Device().pageRect(QPrinter::DevicePixel).toRect().width() / 2;
    const int perPage = printout.Pages().RowsPerPage();
    QVERIFY(perPage * 2 >= 80 && perPage < 80);
    for (int p = 1; p <= 2; ++p) {
      const TPdfPage& page = pdf[p - 1];
      QCOMPARE(LineAt(page, at.At(10, 0).y()), QStringLiteral("Phone List - Page %1 of 2").arg(p));
      QCOMPARE(LineAt(page, at.At(10, 3 * h).y()), QStringLiteral("Name Phone"));
      QCOMPARE(LineAt(page, at.At(10, 4 * h).y()), QStringLiteral("---- -----"));
      for (int k = 0; k < perPage; ++k) {
        const size_t i = static_cast<size_t>((p - 1) * perPage + k);
        if (i >= rows.size()) break;
        const double y = at.At(10, (5 + k) * h).y();
        QString expected = QString::fromStdString(rows[i].name);
        if (!rows[i].phone.empty())
          expected += QLatin1Char(' ') + QString::fromStdString(rows[i].phone);
        QCOMPARE(LineAt(page, y), expected);
        for (const TWordBox& w : page) {
          if (std::abs(w.y - y) >= 1.0) continue;
          const double x =
              w.text.startsWith(QLatin1String("Friend")) ? at.At(10, 0).x() : at.At(x2, 0).x();
          QVERIFY2(std::abs(w.x - x) < 0.5, qPrintable(w.text));
        }
      }
    }
  }

  // Which pages a run prints, and what the child is told when it prints none.
  void PrintsTheRequestedPagesThatExist_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QList<int>>("printed");
    QTest::addColumn<int>("message");
    QTest::newRow("all pages") << 0 << 0 << 1 << true << QList<int>{1, 2, 3} << 0;
    QTest::newRow("a range past the end is clamped")
        << 2 << 9 << 1 << true << QList<int>{2, 3} << 0;
    QTest::newRow("one page") << 3 << 3 << 1 << true << QList<int>{3} << 0;
    QTest::newRow("a range after the last page")
        << 4 << 6 << 1 << true << QList<int>{} << printer::kMsgNoPageInRange;
    QTest::newRow("two copies, collated") << 2 << 3 << 2 << true << QList<int>{2, 3, 2, 3} << 0;
    QTest::newRow("two copies, page by page")
        << 2 << 3 << 2 << false << QList<int>{2, 2, 3, 3} << 0;
  }
  void PrintsTheRequestedPagesThatExist() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QList<int>, printed);
    QFETCH(int, message);
    choose_ = [&](QPrinter& device) {
      device.setCopyCount(copies);
      device.setCollateCopies(collate);
      if (from == 0) return;
      device.setPrintRange(QPrinter::PageRange);
      device.setFromTo(from, to);
    };
    TDiaryPrintout printout("Anna", ThreePageEntry());
    QCOMPARE(printer_->Print(nullptr, printout, true, runner_), message == 0);
    QCOMPARE(runner_.LastId(), message);
    if (message) {
      QCOMPARE(runner_.shown.back().text,
               std::string(
                   "There is nothing to print on the pages you chose: the last page is page 3."));
      QVERIFY(!QFile::exists(pdf_) || ReadPdf(pdf_).isEmpty() || ReadPdf(pdf_).size() == 1);
      return;
    }
    const QList<TPdfPage> pdf = ReadPdf(pdf_);
    QCOMPARE(pdf.size(), printed.size());
    for (int i = 0; i < printed.size(); ++i)
      QVERIFY(!pdf[i].isEmpty() && pdf[i].first().text == QLatin1String("Page") &&
              pdf[i][1].text == QString::number(printed[i]));
  }

  void AFailingDeviceIsTold() {
    // A folder where the PDF file is to be written.
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("taken.pdf")));
    choose_ = [&](QPrinter& device) {
      device.setOutputFileName(dir_.filePath(QStringLiteral("taken.pdf")));
    };
    TDiaryPrintout printout("Anna", "Hello");
    QVERIFY(!printer_->Print(nullptr, printout, true, runner_));
    QCOMPARE(runner_.LastId(), printer::kMsgPrintFailed);
    QCOMPARE(runner_.shown.back().icon, TMsgIcon::Stop);
    QVERIFY(runner_.shown.back().text.find("taken.pdf") != std::string::npos);
  }

  // A PDF file that could not be written whole is removed, not left looking like
  // the page: here the file size limit stops the device part way.
  void APdfCutShortIsRemoved() {
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit before;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const rlimit small{4000, before.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    TDiaryPrintout printout("Anna", ThreePageEntry());
    const bool printed = printer_->Print(nullptr, printout, true, runner_);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    QVERIFY(!printed);
    QCOMPARE(runner_.LastId(), printer::kMsgPrintFailed);
    QVERIFY(!QFile::exists(pdf_));
  }

  // The printed page is as private as its file, whatever the umask, and so is a
  // file printed over; a preview neither makes nor removes the file.
  void ThePdfFileIsPrivate() {
    const mode_t mask = ::umask(022);
    TDiaryPrintout printout("Anna", "Hello");
    const bool fresh = printer_->Print(nullptr, printout, true, runner_);
    const QFileDevice::Permissions made = QFile::permissions(pdf_);
    QVERIFY(QFile::setPermissions(pdf_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const bool over = printer_->Print(nullptr, printout, true, runner_);
    ::umask(mask);
    QVERIFY(fresh && over);
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                       QFileDevice::ReadUser | QFileDevice::WriteUser;
    QCOMPARE(made, owner);
    QCOMPARE(QFile::permissions(pdf_), owner);
    QCOMPARE(ReadPdf(pdf_).size(), 1);

    const QByteArray printedBytes = [&] {
      QFile f(pdf_);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    runner_.onDialog = [](QDialog& dialog) {
      if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->updatePreview();
      return static_cast<int>(QDialog::Accepted);
    };
    printer_->Device().setOutputFormat(QPrinter::PdfFormat);
    printer_->Device().setOutputFileName(pdf_);
    printer_->Preview(nullptr, printout, runner_);
    QFile f(pdf_);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), printedBytes);
    f.close();
    QVERIFY(QFile::remove(pdf_));
    printer_->Preview(nullptr, printout, runner_);
    QVERIFY(!QFile::exists(pdf_));
  }

  void CancelledDialogPrintsNothing() {
    runner_.onDialog = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    TDiaryPrintout printout("Anna", "Hello");
    QVERIFY(!printer_->Print(nullptr, printout, true, runner_));
    QVERIFY(runner_.shown.empty());
    QVERIFY(!QFile::exists(pdf_));
  }

  // The "Printing" window names the document and the device, and its Cancel
  // stops the run after the page being drawn.
  void CancelInThePrintingWindowEndsTheRun() {
    struct TWatched : TDiaryPrintout {
      using TDiaryPrintout::TDiaryPrintout;
      std::function<void(int)> onPage;
      void DrawPage(int page) override {
        TDiaryPrintout::DrawPage(page);
        onPage(page);
      }
    } printout("Anna", ThreePageEntry());
    QList<int> drawn;
    QString caption, document, device;
    printout.onPage = [&](int page) {
      drawn.append(page);
      TPrintingDlg* window = printer_->PrintingWindow();
      QVERIFY(window && window->isVisible());
      caption = window->windowTitle();
      document = window->ControlAs<QLabel>(kIdPrintingDocument)->text();
      device = window->ControlAs<QLabel>(kIdPrintingDevice)->text();
      window->ControlAs<QPushButton>(kIdCancel)->click();
    };
    QVERIFY(!printer_->Print(nullptr, printout, true, runner_));
    QCOMPARE(drawn, QList<int>{1});
    QCOMPARE(caption, QStringLiteral("Printing"));
    QCOMPARE(document, QStringLiteral("'Anna' on the"));
    QCOMPARE(device, QStringLiteral("out.pdf"));
    QVERIFY(runner_.shown.empty());
    QVERIFY(!printer_->PrintingWindow());
    // What was drawn of the file is not left behind as if it were the whole page.
    QVERIFY(!QFile::exists(pdf_));
  }

  // The preview paints the same pages, as often and in whatever order it asks.
  void PreviewShowsThePagesOfThePrint() {
    TDiaryPrintout printout("Anna", ThreePageEntry());
    int previewPages = -1;
    runner_.onDialog = [&](QDialog& dialog) {
      auto* preview = dialog.findChild<QPrintPreviewWidget*>();
      if (!qobject_cast<QPrintPreviewDialog*>(&dialog) || !preview) return 0;
      preview->updatePreview();
      preview->updatePreview();
      previewPages = preview->pageCount();
      return static_cast<int>(QDialog::Accepted);
    };
    printer_->Preview(nullptr, printout, runner_);
    QCOMPARE(previewPages, printout.PageCount());
    QVERIFY(previewPages > 1);
    QVERIFY(runner_.shown.empty());
  }

  // With no printer installed the print dialog offers a PDF file named after the
  // document (a page: the child's name and its day), in a name that leads into
  // no other folder and hides nothing; a file the child chose is kept for the
  // next run.
  void NoPrinterInstalledOffersAPdfFile() {
    TPrinter printer;
    if (printer.Device().outputFormat() != QPrinter::PdfFormat) QSKIP("a printer is installed");
    QString offered;
    QString choose;
    runner_.onDialog = [&](QDialog& dialog) {
      auto* print = qobject_cast<QPrintDialog*>(&dialog);
      if (!print) return 0;
      offered = QFileInfo(print->printer()->outputFileName()).fileName();
      if (!choose.isEmpty()) print->printer()->setOutputFileName(choose);
      return static_cast<int>(QDialog::Rejected);
    };
    TDiaryPrintout entry("../Ann/a", "Hello");
    TContactPrintout list("Wrenquill", {{"Anna", "1"}});
    printer.Print(nullptr, entry, true, runner_);
    QCOMPARE(offered, QStringLiteral("_Ann_a.pdf"));
    printer.Print(nullptr, list, true, runner_);
    QCOMPARE(offered, QStringLiteral("Wrenquill.pdf"));
    const struct {
      const char* name;
      const char* day;
      QString file;
    } named[] = {
        {"Anna", "March 05, 1995", QStringLiteral("Anna - March 05, 1995.pdf")},
        {"Anna", "Treasure Chest", QStringLiteral("Anna - Treasure Chest.pdf")},
        {" . .Anna", "Treasure Chest", QStringLiteral("Anna - Treasure Chest.pdf")},
        {"..\\..\\x", "May 01, 1995", QStringLiteral("_.._x - May 01, 1995.pdf")},
        {"An\nna", "May 01, 1995", QStringLiteral("An_na - May 01, 1995.pdf")},
        {"Ren\xe9" "e", "May 01, 1995", QString::fromUtf8("Ren\u00e9e - May 01, 1995.pdf")},
    };
    for (const auto& n : named) {
      TDiaryPrintout page(n.name, "Hello", "Arial", n.day);
      printer.Print(nullptr, page, true, runner_);
      QCOMPARE(offered, n.file);
    }
    choose = dir_.filePath(QStringLiteral("mine.pdf"));
    printer.Print(nullptr, entry, true, runner_);
    choose.clear();
    printer.Print(nullptr, list, true, runner_);
    QCOMPARE(offered, QStringLiteral("mine.pdf"));
  }
};

}  // namespace

QTEST_MAIN(PrintoutTest)
#include "printout_test.moc"
