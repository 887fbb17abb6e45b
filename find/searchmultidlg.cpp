/*
 * Searches the selected entries for a typed text and hands the state of a viewed result back to
 * the caller. The constructor shows the last search again and selects every entry. A search turns
 * the selected rows into names, has SearchEntries look through them and refills the result list.
 * OK copies that list, the chosen row and the text into viewed_, so the caller's own state stays
 * as it was until it takes the new one.
 */
#include "find/searchmultidlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "data/diaryuser.h"
#include "find/entrylist.h"
#include "find/entrylistbox.h"
#include "find/entrysearch.h"
#include "platform/animation.h"
#include "platform/help/helpwindow.h"
#include "platform/textcodec.h"
#include "resources/dialogs.h"

namespace {

// The busy cursor for the length of a search; it goes before a message shows.
class TBusyCursor {
public:
  TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { Restore(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
  // Qt keeps override cursors on a stack, so the one set must be taken off exactly once: on_ keeps
  // the destructor from doing it again after an early Restore.
  void Restore() {
    if (on_) QGuiApplication::restoreOverrideCursor();
    on_ = false;
  }

private:
  bool on_ = true;
};

std::string FieldText(const QLineEdit* field) {
  std::string text = ToWin1252(field->text());
  // Cut after the conversion, so the limit counts Windows-1252 bytes: of 60 plain letters the
  // first 49 stay.
  if (text.size() > size_t{entrysearch::kMaxText}) text.resize(entrysearch::kMaxText);
  return text;
}

}  // namespace

TSearchMultiDlg::TSearchMultiDlg(QWidget* parent, const TDiaryUser& user,
                                 const TSearchData& last)
    : TDialog(parent, kDlgSearchMulti),
      user_(user),
      text_(ControlAs<QLineEdit>(kIdSearchText)),
      entries_(ControlAs<QListView>(kIdSearchEntries)),
      results_(ControlAs<QListView>(kIdSearchResults)),
      toggle_(ControlAs<QPushButton>(kIdSearchToggle)),
      animation_(MakeDialogAnimation(this, 25, 20, 1012, 500)) {
  Q_ASSERT(text_ && entries_ && results_ && toggle_);
  for (QLabel* label : findChildren<QLabel*>()) label->setAutoFillBackground(true);

  // The last search, with the line chosen at its View.
  SetEntryLines(results_, last.FoundList.lines);
  TEntryListModel* results = EntryModel(results_);
  const int selected = last.FoundList.selected;
  // A selected of -1, as before any View, leaves the results with no current line.
  if (selected >= 0 && selected < results->rowCount())
    results_->setCurrentIndex(results->index(selected));
  text_->setText(FromWin1252(last.SearchText));

  SetEntryLines(entries_, FillEntryList(user_));
  entries_->selectAll();
  allSelected_ = true;
  toggle_->setText(FromWin1252(LoadString(entrysearch::kStrUnselectAll)));

  connect(results_, &QListView::doubleClicked, this, [this] { PressButton(kIdOk); });
  text_->setFocus();
}

void TSearchMultiDlg::Command(int id) {
  if (id == kIdSearchGo) Search();
  if (id == kIdSearchToggle) ToggleSelection();
}

void TSearchMultiDlg::ToggleSelection() {
  // allSelected_ follows the button and not the list: when some rows were deselected by hand, the
  // next press still clears the rest.
  if (allSelected_) {
    entries_->clearSelection();
    toggle_->setText(FromWin1252(LoadString(entrysearch::kStrSelectAll)));
  } else {
    entries_->selectAll();
    toggle_->setText(FromWin1252(LoadString(entrysearch::kStrUnselectAll)));
  }
  allSelected_ = !allSelected_;
  // The & only marks the shortcut letter, so it is kept out of the name a screen reader speaks.
  toggle_->setAccessibleName(toggle_->text().remove(QLatin1Char('&')));
}

void TSearchMultiDlg::Search() {
  TBusyCursor busy;
  const std::string key = SearchKey(FieldText(text_));
  if (key.empty()) {
    busy.Restore();
    Message(entrysearch::kMsgNoText, TMsgIcon::Information);
    text_->setFocus();
    return;
  }
  std::vector<std::string> names;
  const std::vector<TEntryLine>& lines = EntryModel(entries_)->Lines();
  // Rows index the model's lines directly, and come in list order, so the names do too.
  for (int row : SelectedRows(entries_)) names.push_back(lines[static_cast<size_t>(row)].name);
  if (names.empty()) {
    busy.Restore();
    Message(entrysearch::kMsgNoEntries, TMsgIcon::Information);
    entries_->setFocus();
    return;
  }
  const TSearchOutcome outcome = SearchEntries(user_, names, key);
  // New lines come with none current and none chosen: the focus marks the first.
  SetEntryLines(results_, ResultLines(outcome.found, user_.BaseDate));
  // When notSearched is set, found is empty: the result list has already been cleared by the time
  // the message names what stopped the search.
  if (!outcome.notSearched.empty()) {
    busy.Restore();
    Message(entrysearch::kMsgNotWhole, TMsgIcon::Exclamation, TMsgButtons::Ok,
            {outcome.notSearched});
  }
}

void TSearchMultiDlg::CmOk() {
  const int row = SelectedCurrentRow(results_);
  if (row < 0) return;
  TSearchData viewed;
  viewed.FoundList.lines = EntryModel(results_)->Lines();
  // Row 2 of 5 results gives CurrentResult 2 and ResultCount 5, so CanStepNext holds (2 < 4) and
  // CanStepPrev does too.
  viewed.CurrentResult = row;
  viewed.ResultCount = static_cast<int>(viewed.FoundList.lines.size());
  viewed.FoundList.selected = row;
  viewed.SearchText = FieldText(text_);
  viewed_ = std::move(viewed);
  TDialog::CmOk();
}

void TSearchMultiDlg::CmHelp() { ShowHelpContext(this, kHelpContextMultiSearch); }
