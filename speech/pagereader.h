#pragma once
// Reading the page aloud: the selection, or the page from the cursor on (the
// whole page when no word follows the cursor). The
// word being heard is lit on the page, which scrolls to keep it in sight; the
// child's cursor, the text and its modified flag stay as they were. Escape,
// typing or any change to the text stops it at once.

#include <QObject>
#include <QTextCursor>

#include "speech/speaker.h"

class TEditSearch;

class TPageReader : public QObject {
  Q_OBJECT
public:
  // The name the page keeps this reader's mark under.
  static constexpr const char* kMarkOwner = "reading aloud";

  explicit TPageReader(TEditSearch* page);

  // The voice and the sound device behind the reading, for a test to set.
  TSpeaker& Speaker() { return speaker_; }

  // Starts reading; false (with a Status) when there are no words to read.
  bool Start(const speech::TSpeechOptions& options);
  void Stop();
  bool IsReading() const { return speaker_.IsSpeaking(); }

  // The lit word as a cursor selecting it; a null cursor when none is lit.
  QTextCursor LitWord() const { return lit_; }

signals:
  // Something for the status bar: that reading began, or why it could not.
  void Status(const QString& text);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Light(qsizetype start, qsizetype length);
  void Unlight();
  void KeepInSight(const QTextCursor& word);
  void Failed(TSpeaker::TFailure failure);

  TEditSearch* page_;
  TSpeaker speaker_;
  int origin_ = 0;    // where in the page the text being read starts
  int revision_ = 0;  // the page's text as it was read
  QTextCursor lit_;
};
