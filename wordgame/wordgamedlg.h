#pragma once
// The word game (dialog 260): a sentence with a word left out, a box for the
// missing word, and Quit, Another, Answer and Help. It greets the child after
// the log-in and comes back from the tool bar. It keeps no score and writes
// nothing.

#include "platform/dialog.h"
#include "speech/speaker.h"
#include "wordgame/wordlist.h"

class QLabel;
class QLineEdit;
class TAnimation;
struct TDiaryUser;

// The picture beside the sentence: two frames from bitmap 1010 on.
inline constexpr int kWordGameFirstBitmap = 1010;

class TWordGameDlg : public TDialog {
  Q_OBJECT
public:
  // user is the editor's logged-in child, read in place: its Name for the
  // messages and its DataDirectory for WORDS.DAT.
  TWordGameDlg(QWidget* parent, const TDiaryUser& user);

  // Makes ready, before any game is made, what the game's first drawing
  // needs: its look and the sentence's font.
  static void PrepareLook();

  // The sentences, for setting its clock and random source before the dialog
  // is set up.
  TWordList& WordList() { return words_; }
  // The result of the first pick: false when the game has no words.
  bool Ready() const { return ready_; }
  TAnimation* Animation() const { return animation_; }

  // Reads the list and shows the first sentence; runs once, when the dialog is
  // first shown.
  void SetupWindow();

  // How Hear It reads the sentence: the child's speed and voice.
  void SetSpeechOptions(const speech::TSpeechOptions& options) { speechOptions_ = options; }
  // The voice behind Hear It, for a test to set.
  TSpeaker& Speaker() { return speaker_; }

signals:
  // Why Hear It could not be heard, for the main window's status bar.
  void Status(const QString& text);

protected:
  void CmOk() override;
  void CmHelp() override;
  void Command(int id) override;
  void showEvent(QShowEvent* event) override;

private:
  void CmAnother();
  void CmAnswer();
  // Reads the sentence aloud with its gap said as "blank".
  void CmHearIt();
  // Judges the answer box and shows the outcome's message; returns the outcome
  // and sets answer to the button pressed.
  TAnswer Judge(int& answer);
  // A new sentence when the pick succeeds; the focus goes to the answer box.
  void NewSentence();
  void FocusAnswer();
  void ShowSentence();

  const TDiaryUser& user_;
  TWordList words_;
  bool ready_ = false;
  bool setUp_ = false;
  QLineEdit* answerEdit_;
  QLabel* question_;
  TAnimation* animation_;
  speech::TSpeechOptions speechOptions_;
  TSpeaker speaker_;
};
