#pragma once
// Spelling help on the page: words the dictionary does not know get a wavy red
// underline, and the page's menu (a right-click on a marked word, or Shift+F7
// for the marked word at the cursor or the next one) offers at most four
// spellings, "Keep this word" and "Ignore". The word being typed is judged only
// once the child leaves it: a space, punctuation, Enter, or a move elsewhere.
// Marking never changes the page's text, its undo history or its changed flag.

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "spelling/speller.h"

class QAction;
class QMenu;
class TEditSearch;
class TModalRunner;

namespace spelling {
class TSpellMarks;

// A marked word on the page: where it is and how it is written.
struct TMarkedWord {
  int position = 0;
  int length = 0;
  QString word;
};

class TSpellHelp : public QObject {
  Q_OBJECT
public:
  // String numbers of spelling help's texts.
  static constexpr int kMsgNotKept = 1360;
  static constexpr int kMsgNoMarks = 1361;
  static constexpr int kTextKeep = 1362;
  static constexpr int kTextIgnore = 1363;
  static constexpr int kTextNoSuggestions = 1364;
  static constexpr int kTextNoDictionary = 1365;

  // Helps on edit's page; nothing is marked before SetSpeller. The parent, if
  // any, must not be edit itself, whose destruction would come first.
  explicit TSpellHelp(TEditSearch* edit, QObject* parent = nullptr);
  ~TSpellHelp() override;

  // The child's speller. wordsSaved false: the child's words file could not be
  // read, so kept words last only for this session and the file is left alone.
  void SetSpeller(std::unique_ptr<TSpeller> speller, bool wordsSaved = true);
  TSpeller* Speller() const { return speller_.get(); }
  // A dictionary is there to mark with.
  bool Available() const { return speller_ && speller_->Available(); }

  void SetOn(bool on);
  bool IsOn() const { return on_; }
  void SetRunner(TModalRunner* runner) { runner_ = runner; }

  // The marked word at or touching a position of the page, if there is one.
  std::optional<TMarkedWord> MarkedAt(int position) const;
  // The first marked word at or after position, going round to the page's start.
  std::optional<TMarkedWord> NextMarked(int position) const;

  // Shift+F7: selects the marked word at the cursor, or the next one, and opens
  // the page's menu on it. False (with a message) when the page has none.
  bool OfferAtCursor();

  // Puts the spellings offered for the marked word at position, "Keep this
  // word" and "Ignore" into the page's menu before `before`; nothing when no
  // marked word is there.
  void FillMenu(QMenu& menu, QAction* before, int position);

  // What the menu's items do.
  bool Replace(const TMarkedWord& marked, const QString& with);
  void Keep(const QString& word);
  void Ignore(const QString& word);

signals:
  // The child moved onto a spelling offered in the menu (to read it aloud).
  void SuggestionHighlighted(const QString& word);

protected:
  // Tells typing from other changes of the page.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void TextChanged(int position, int removed, int added);
  void CursorMoved();
  void Remark();

  // Gone first when both belong to the same window.
  QPointer<TEditSearch> edit_;
  std::unique_ptr<TSpeller> speller_;
  TSpellMarks* marks_ = nullptr;
  TModalRunner* runner_ = nullptr;
  bool on_ = false;
  bool wordsSaved_ = true;
  int revision_ = 0;
  bool typing_ = false;
};

}  // namespace spelling
