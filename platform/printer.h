#pragma once
// Printing: a printout is a document of numbered pages that draws itself through
// the painter it is given; the printer shows the print dialog, sets the device
// up, has the printout lay itself out and then draw each requested page while
// the "Printing" window offers to cancel. The same printout shows in a preview.
//
// Real printers are reached through the system's print service; the print
// dialog also offers printing to a PDF file, which is what it falls back to when
// no printer is installed.

#include <QPrinter>
#include <QSize>

#include <memory>
#include <string>

#include "platform/dialog.h"
#include "platform/modal.h"

class QPainter;
class QLabel;

namespace printer {
// String numbers of the printer's own messages.
inline constexpr int kMsgNoPageInRange = 1320;
inline constexpr int kMsgPrintFailed = 1321;
// The pages a printout offers in the print dialog.
inline constexpr int kFirstPage = 1;
inline constexpr int kLastPage = 32767;
}  // namespace printer

class TPrintout {
public:
  explicit TPrintout(std::string title) : title_(std::move(title)) {}
  virtual ~TPrintout() = default;
  TPrintout(const TPrintout&) = delete;
  TPrintout& operator=(const TPrintout&) = delete;

  // The name of the print job and of the document in the "Printing" window.
  const std::string& Title() const { return title_; }
  // What a PDF file it prints to is named after.
  virtual std::string FileTitle() const { return title_; }

  // The painter to draw with, its origin at the printable area's top left, and
  // the printable area in device pixels. Set before Paginate, for each run.
  virtual void SetPrintParams(QPainter* dc, QSize pageSize) {
    dc_ = dc;
    pageSize_ = pageSize;
  }
  // The pages the print dialog lets the child choose from.
  virtual void GetDialogInfo(int& minPage, int& maxPage) const {
    minPage = printer::kFirstPage;
    maxPage = printer::kLastPage;
  }
  // Once a run, after the print dialog and before any page is drawn.
  virtual void Paginate() {}
  virtual void BeginDocument(int /*fromPage*/, int /*toPage*/) {}
  virtual bool PageExists(int page) const { return page == 1; }
  virtual void DrawPage(int page) = 0;
  virtual void EndDocument() {}
  virtual void EndPrinting() {}

protected:
  QPainter* DC() const { return dc_; }
  QSize PageSize() const { return pageSize_; }

private:
  std::string title_;
  QPainter* dc_ = nullptr;
  QSize pageSize_;
};

// The "Printing" window, up while pages are sent; its Cancel ends the run
// after the page being drawn.
class TPrintingDlg : public TDialog {
  Q_OBJECT
public:
  TPrintingDlg(QWidget* parent, const std::string& title, const QString& device);
  bool Cancelled() const { return cancelled_; }

protected:
  void CmCancel() override;

private:
  bool cancelled_ = false;
};

class TPrinter {
public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The device, with the choices of the last print dialog.
  QPrinter& Device() { return *device_; }

  // Shows the print dialog through runner when prompt is set, then prints the
  // requested pages of printout, clamped to those it has. A run with no page to
  // print and a device that fails are told to the child over parent. Returns
  // true when every requested page went to the device; false when the dialog
  // was cancelled, the run cancelled, or printing failed.
  bool Print(QWidget* parent, TPrintout& printout, bool prompt, TModalRunner& runner);

  // Shows printout's pages in a preview window run through runner; printing from
  // there goes the same way as Print after its dialog.
  void Preview(QWidget* parent, TPrintout& printout, TModalRunner& runner);

  // The "Printing" window of the run in progress, or nullptr.
  TPrintingDlg* PrintingWindow() const { return printing_; }

  // Where a printout goes, as the "Printing" window names it: the printer's name,
  // or the PDF file's name.
  QString DeviceName() const;

private:
  // Draws the requested pages of printout on device; reports through runner.
  bool Run(QPrinter& device, QWidget* parent, TPrintout& printout, TModalRunner& runner,
           bool showProgress);
  void PrepareDevice(const TPrintout& printout);

  std::unique_ptr<QPrinter> device_;
  QString suggested_;  // the PDF file offered last, named after its printout
  TPrintingDlg* printing_ = nullptr;
};
