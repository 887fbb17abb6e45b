#include "find/searchmultidlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
  void Restore() {
    if (on_) QGuiApplication::restoreOverrideCursor();
    on_ = false;
  }

private:
  bool on_ = true;
};

std::string FieldText(const QLineEdit* field) {
  std::string text = ToWin1252(field->text());
  if (text.size() > size_t{entrysearch::kMaxText}) text.resize(entrysearch::kMaxText);
  return text;
}

}  // namespace

TSearchMultiDlg::TSearchMultiDlg(QWidget* parent, const TDiaryUser& user,
                                 const TSearchData& last)
    : TDialog(parent, kDlgSearchMulti),
      user_(user),
      text_(ControlAs<QLineEdit>(kIdSearchText)),
      entries_(ControlAs<QListWidget>(kIdSearchEntries)),
      results_(ControlAs<QListWidget>(kIdSearchResults)),
      toggle_(ControlAs<QPushButton>(kIdSearchToggle)),
      animation_(MakeDialogAnimation(this, 25, 20, 1012, 500)) {
  Q_ASSERT(text_ && entries_ && results_ && toggle_);
  for (QLabel* label : findChildren<QLabel*>()) label->setAutoFillBackground(true);

  // The last search, with the line chosen at its View.
  SetEntryLines(results_, last.FoundList.lines);
  const int selected = last.FoundList.selected;
  if (selected >= 0 && selected < results_->count()) results_->setCurrentRow(selected);
  text_->setText(FromWin1252(last.SearchText));

  SetEntryLines(entries_, FillEntryList(user_));
  entries_->selectAll();
  allSelected_ = true;
  toggle_->setText(FromWin1252(LoadString(entrysearch::kStrUnselectAll)));

  connect(results_, &QListWidget::itemDoubleClicked, this, [this] { PressButton(kIdOk); });
  text_->setFocus();
}

void TSearchMultiDlg::Command(int id) {
  if (id == kIdSearchGo) Search();
  if (id == kIdSearchToggle) ToggleSelection();
}

void TSearchMultiDlg::ToggleSelection() {
  if (allSelected_) {
    entries_->clearSelection();
    toggle_->setText(FromWin1252(LoadString(entrysearch::kStrSelectAll)));
  } else {
    entries_->selectAll();
    toggle_->setText(FromWin1252(LoadString(entrysearch::kStrUnselectAll)));
  }
  allSelected_ = !allSelected_;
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
  for (int row = 0; row < entries_->count(); ++row) {
    const QListWidgetItem* item = entries_->item(row);
    if (item->isSelected()) names.push_back(EntryLineOfItem(item).name);
  }
  if (names.empty()) {
    busy.Restore();
    Message(entrysearch::kMsgNoEntries, TMsgIcon::Information);
    entries_->setFocus();
    return;
  }
  const TSearchOutcome outcome = SearchEntries(user_, names, key);
  SetEntryLines(results_, ResultLines(outcome.found, user_.BaseDate));
  results_->setCurrentRow(-1);
  results_->clearSelection();
  if (!outcome.notSearched.empty()) {
    busy.Restore();
    Message(entrysearch::kMsgNotWhole, TMsgIcon::Exclamation, TMsgButtons::Ok,
            {outcome.notSearched});
  }
}

void TSearchMultiDlg::CmOk() {
  const QListWidgetItem* item = results_->currentItem();
  if (results_->count() == 0 || !item || !item->isSelected()) return;
  const int row = results_->row(item);
  TSearchData viewed;
  viewed.CurrentResult = row;
  viewed.ResultCount = results_->count();
  for (int i = 0; i < results_->count(); ++i)
    viewed.FoundList.lines.push_back(EntryLineOfItem(results_->item(i)));
  viewed.FoundList.selected = row;
  viewed.SearchText = FieldText(text_);
  viewed_ = std::move(viewed);
  TDialog::CmOk();
}

void TSearchMultiDlg::CmHelp() { ShowHelpContext(this, kHelpContextMultiSearch); }
