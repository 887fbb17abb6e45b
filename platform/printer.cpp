#include "platform/printer.h"

#include <QAbstractPrintDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/posixfile.h"
#include "platform/privacy.h"
#include "platform/textcodec.h"
#include "resources/dialogs.h"

namespace {

// A file name made of a document's title: nothing in it can lead into
// another folder or hide the file.
QString PdfFileName(const std::string& title) {
  QString name = FromWin1252(title).trimmed();
  for (QChar& c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
      c = QLatin1Char('_');
  while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front().isSpace()))
    name.remove(0, 1);
  name = name.trimmed();
  if (name.isEmpty()) name = QStringLiteral("Wrenquill");
  return name + QStringLiteral(".pdf");
}

QString DeviceNameOf(const QPrinter& device) {
  // For a PDF the file's name stands in for the printer's in the progress dialog and messages.
  if (device.outputFormat() == QPrinter::PdfFormat)
    return QFileInfo(device.outputFileName()).fileName();
  return device.printerName();
}

// The PDF file a run writes. It is made private before the device opens it (the
// page is as private as its file), and it goes when the run does not finish it:
// a cancelled, failed or cut file is never left looking like the page.
class TPdfOutput {
public:
  explicit TPdfOutput(const QPrinter& device) {
    if (device.outputFormat() != QPrinter::PdfFormat || device.outputFileName().isEmpty()) return;
    path_ = QFile::encodeName(device.outputFileName()).toStdString();
    TFd made(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                    PrivateFileMode()));
    if (made.get() >= 0) {
      made_ = true;
      MakeFilePrivate(made.get());
      return;
    }
    // A file the child chose to print over becomes private too, when it is theirs.
    TFd old(::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st;
    if (old.get() >= 0 && ::fstat(old.get(), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_uid == ::geteuid())
      MakeFilePrivate(old.get());
  }
  TPdfOutput(const TPdfOutput&) = delete;
  TPdfOutput& operator=(const TPdfOutput&) = delete;

  // The device has begun: when it writes the file (a preview draws on screen
  // instead), the file is now emptied and this run's to finish or remove.
  void Begun(const QPainter& painter) {
    if (path_.empty()) return;
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf) {
      opened_ = true;
      return;
    }
    Finish(false);
    path_.clear();
  }

  // False for a file that does not end as every whole PDF file does: the device
  // may report success after a write that fell short.
  bool Whole() const {
    if (path_.empty()) return true;
    TFd fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st;
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    constexpr std::string_view kEnd = "%%EOF";
    char tail[16] = {};
    const off_t from = std::max<off_t>(0, st.st_size - static_cast<off_t>(sizeof tail));
    const ssize_t n = ::pread(fd.get(), tail, sizeof tail, from);
    if (n <= 0) return false;
    std::string_view end(tail, static_cast<size_t>(n));
    while (!end.empty() && (end.back() == '\n' || end.back() == '\r')) end.remove_suffix(1);
    return end.ends_with(kEnd);
  }

  // Removes what the run left unless it ended well.
  void Finish(bool ok) {
    if (!ok && !path_.empty() && (made_ || opened_)) ::unlink(path_.c_str());
  }

private:
  std::string path_;
  bool made_ = false;    // the file did not exist before this run
  bool opened_ = false;  // the device has emptied it
};

}  // namespace

TPrintingDlg::TPrintingDlg(QWidget* parent, const std::string& title, const QString& device)
    : TDialog(parent, kDlgPrinting) {
  // The label's own text is the pattern that the title is put into.
  if (auto* document = ControlAs<QLabel>(kIdPrintingDocument))
    document->setText(FromWin1252(FormatText(ToWin1252(document->text()), {title})));
  if (auto* where = ControlAs<QLabel>(kIdPrintingDevice)) where->setText(device);
}

void TPrintingDlg::CmCancel() {
  // This just raises a flag; Run reads it after the current page and closes the dialog itself.
  cancelled_ = true;
  if (QWidget* cancel = Control(kIdCancel)) cancel->setEnabled(false);
}

TPrinter::TPrinter() : device_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

TPrinter::~TPrinter() = default;

QString TPrinter::DeviceName() const { return DeviceNameOf(*device_); }

void TPrinter::PrepareDevice(const TPrintout& printout) {
  device_->setDocName(FromWin1252(printout.Title()));
  // The file is named after what prints, until the child chooses a file.
  const QString current = device_->outputFileName();
  if ((current.isEmpty() && device_->outputFormat() == QPrinter::PdfFormat) ||
      (!current.isEmpty() && current == suggested_)) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    suggested_ = QDir(folder).filePath(PdfFileName(printout.FileTitle()));
    device_->setOutputFileName(suggested_);
  }
}

bool TPrinter::Print(QWidget* parent, TPrintout& printout, bool prompt, TModalRunner& runner) {
  PrepareDevice(printout);
  if (prompt) {
    int minPage = printer::kFirstPage, maxPage = printer::kLastPage;
    printout.GetDialogInfo(minPage, maxPage);
    // Each run offers all pages first; the range of the last run is not kept.
    device_->setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(device_.get(), parent);
    dialog.setMinMax(minPage, maxPage);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    if (runner.RunDialog(dialog) != QDialog::Accepted) return false;
  }
  return Run(*device_, parent, printout, runner, true);
}

void TPrinter::Preview(QWidget* parent, TPrintout& printout, TModalRunner& runner) {
  PrepareDevice(printout);
  device_->setPrintRange(QPrinter::AllPages);
  QPrintPreviewDialog dialog(device_.get(), parent);
  dialog.setWindowTitle(QStringLiteral("Wrenquill - Print Preview"));
  dialog.setAccessibleName(dialog.windowTitle());
  // The preview can ask for painting more than once, and each time Run draws the whole printout
  // afresh on the device it is handed. The captured references stay valid because the dialog ends
  // before this function does.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&](QPrinter* device) { Run(*device, &dialog, printout, runner, false); });
  runner.RunDialog(dialog);
}

bool TPrinter::Run(QPrinter& device, QWidget* parent, TPrintout& printout, TModalRunner& runner,
                   bool showProgress) {
  int minPage = printer::kFirstPage, maxPage = printer::kLastPage;
  printout.GetDialogInfo(minPage, maxPage);
  // All pages are every page the printout has, however many that is.
  int from = minPage, to = std::numeric_limits<int>::max();
  if (device.printRange() == QPrinter::PageRange && device.fromPage() > 0) {
    from = std::max(minPage, device.fromPage());
    to = std::min(maxPage, std::max(from, device.toPage()));
  }

  TPdfOutput pdf(device);
  QPainter painter;
  if (!painter.begin(&device)) {
    pdf.Finish(false);
    MessageBox(runner, parent, printer::kMsgPrintFailed, TMsgIcon::Stop, TMsgButtons::Ok,
               {ToWin1252(DeviceNameOf(device))});
    return false;
  }
  pdf.Begun(painter);
  printout.SetPrintParams(&painter, device.pageRect(QPrinter::DevicePixel).size().toSize());
  printout.Paginate();

  if (!printout.PageExists(from)) {
    device.abort();
    painter.end();
    pdf.Finish(false);
    printout.EndPrinting();
    int last = minPage;
    while (last < maxPage && printout.PageExists(last + 1)) ++last;
    MessageBox(runner, parent, printer::kMsgNoPageInRange, TMsgIcon::Exclamation, TMsgButtons::Ok,
               {last});
    return false;
  }

  printout.BeginDocument(from, to);
  std::unique_ptr<TPrintingDlg> progress;
  if (showProgress) {
    progress = std::make_unique<TPrintingDlg>(parent, printout.Title(), DeviceNameOf(device));
    printing_ = progress.get();
    progress->show();
    QCoreApplication::processEvents();
  }

  // Copies the device cannot make itself are drawn again.
  const int copies = device.supportsMultipleCopies() ? 1 : std::max(1, device.copyCount());
  const bool collate = device.collateCopies();
  bool first = true;
  bool cancelled = false;
  bool sent = true;
  auto drawPage = [&](int page) {
    if (!first && !device.newPage()) sent = false;
    first = false;
    painter.save();
    printout.DrawPage(page);
    painter.restore();
    if (progress) {
      QCoreApplication::processEvents();
      cancelled = progress->Cancelled();
    }
    return sent && !cancelled;
  };
  bool going = true;
  for (int copy = 0; going && copy < (collate ? copies : 1); ++copy)
    for (int page = from; going && page <= to && printout.PageExists(page); ++page)
      for (int again = 0; going && again < (collate ? 1 : copies); ++again) going = drawPage(page);
  printout.EndDocument();

  if (cancelled) device.abort();
  sent = painter.end() && sent && device.printerState() != QPrinter::Error;
  sent = sent && !cancelled && pdf.Whole();
  pdf.Finish(sent);
  printing_ = nullptr;
  if (progress) {
    progress.reset();
    // The window manager may leave the keys nowhere once the Printing window has
    // gone: the window that printed takes them back, menus' access keys included.
    if (parent) parent->window()->activateWindow();
  }
  printout.EndPrinting();
  if (cancelled) return false;
  if (!sent) {
    MessageBox(runner, parent, printer::kMsgPrintFailed, TMsgIcon::Stop, TMsgButtons::Ok,
               {ToWin1252(DeviceNameOf(device))});
  }
  return sent;
}
