#include "wordgame/wordgamedlg.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include "data/diaryuser.h"
#include "platform/animation.h"
#include "platform/help/helpwindow.h"
#include "platform/textcodec.h"
#include "resources/dialogs.h"
#include "resources/strings.h"

namespace {

constexpr int kMaxNameLength = 19;

std::string WordsPath(const TDiaryUser& user) {
  return user.DataDirectory + std::string(wordgame::kFileName);
}

// The sentence's font at its largest: as large as the page's text.
QFont SentenceFont(QFont font) {
  font.setPixelSize(static_cast<int>(kReadingTextPixels * DialogScale()));
  return font;
}

}  // namespace

TWordGameDlg::TWordGameDlg(QWidget* parent, const TDiaryUser& user)
    : TDialog(parent, kDlgWordGame),
      user_(user),
      words_(WordsPath(user)),
      answerEdit_(ControlAs<QLineEdit>(kIdWordAnswer)),
      question_(ControlAs<QLabel>(kIdWordQuestion)) {
  Q_ASSERT(answerEdit_ && question_);
  // A sentence is shown just as the list writes it, never read as markup.
  question_->setTextFormat(Qt::PlainText);
  animation_ = MakeDialogAnimation(this, 20, 50, kWordGameFirstBitmap, 1000);
  SetTabOrder({kIdWordAnswer, kIdOk, kIdWordAnother, kIdWordShowAnswer, kIdHelp, kIdWordHearIt});
  connect(&speaker_, &TSpeaker::Failed, this, [this](TSpeaker::TFailure failure) {
    emit Status(FromWin1252(LoadString(TSpeaker::FailureText(failure))));
  });
}

void TWordGameDlg::PrepareLook() {
  TDialog dialog(nullptr, kDlgWordGame);
  // The sentence is drawn large: laid out and drawn once at that size, its
  // letters are ready for the first sentence.
  if (auto* question = dialog.ControlAs<QLabel>(kIdWordQuestion)) {
    question->setTextFormat(Qt::PlainText);
    question->setFont(SentenceFont(question->font()));
    question->setText(QStringLiteral("The quick brown fox jumps over a lazy dog, 0123456789 ___. "
                                     "WHAT'S THE BIG JUMPING QUIZ: A VEXED FOX? YES!"));
  }
  ::PrepareLook(dialog);
}

void TWordGameDlg::showEvent(QShowEvent* event) {
  TDialog::showEvent(event);
  SetupWindow();
}

void TWordGameDlg::SetupWindow() {
  if (setUp_) return;
  setUp_ = true;
  words_.ReadCount();
  ready_ = words_.Pick();
  if (ready_) ShowSentence();
  FocusAnswer();
}

void TWordGameDlg::ShowSentence() {
  question_->setText(FromWin1252(words_.Question()));
  answerEdit_->clear();
  // As large as the page's text; a sentence too long for its box at that size
  // is drawn smaller, down to the dialog's text, rather than cut off.
  QFont f = SentenceFont(question_->font());
  const int smallest = DialogFontPixels();
  for (int px = f.pixelSize(); px >= smallest; --px) {
    f.setPixelSize(px);
    const QRect needed = QFontMetrics(f).boundingRect(
        QRect(0, 0, question_->width(), 10000), Qt::TextWordWrap, question_->text());
    if (needed.height() <= question_->height() || px == smallest) break;
  }
  question_->setFont(f);
}

void TWordGameDlg::FocusAnswer() { answerEdit_->setFocus(Qt::OtherFocusReason); }

TAnswer TWordGameDlg::Judge(int& answer) {
  std::string typed = ToWin1252(answerEdit_->text());
  if (typed.size() > static_cast<size_t>(wordgame::kMaxWordLength))
    typed.resize(wordgame::kMaxWordLength);
  const std::string name = user_.Name.substr(0, kMaxNameLength);
  const TAnswer outcome = words_.CheckAnswer(typed);
  switch (outcome) {
    case TAnswer::Right:
      answer = Message(wordgame::kMsgRight, TMsgIcon::Information, TMsgButtons::Ok, {name});
      break;
    case TAnswer::Misspelled:
      answer = Message(wordgame::kMsgMisspelled, TMsgIcon::Question, TMsgButtons::YesNo, {name});
      break;
    default:
      answer = Message(wordgame::kMsgWrong, TMsgIcon::Question, TMsgButtons::YesNo, {name});
      break;
  }
  return outcome;
}

// Quit: an answer in the box is judged first; a child who wants to try again
// stays in the game.
void TWordGameDlg::CmOk() {
  if (!ready_ || answerEdit_->text().isEmpty()) {
    done(IDOK);
    return;
  }
  int answer = IDOK;
  if (Judge(answer) == TAnswer::Right || answer != IDYES) {
    done(IDOK);
    return;
  }
  FocusAnswer();
}

void TWordGameDlg::Command(int id) {
  if (id == kIdWordAnother) CmAnother();
  if (id == kIdWordShowAnswer) CmAnswer();
  if (id == kIdWordHearIt) CmHearIt();
}

void TWordGameDlg::CmHearIt() {
  speaker_.Speak(wordgame::SpokenQuestion(ToWin1252(question_->text())), speechOptions_);
  FocusAnswer();
}

// Another: the answer is judged even when the box is empty; a right answer, or
// No to trying again, brings a new sentence.
void TWordGameDlg::CmAnother() {
  if (!ready_) {
    done(IDOK);
    return;
  }
  int answer = IDOK;
  if (Judge(answer) == TAnswer::Right || answer != IDYES) {
    NewSentence();
    return;
  }
  FocusAnswer();
}

void TWordGameDlg::CmAnswer() {
  const std::string name = user_.Name.substr(0, kMaxNameLength);
  Message(wordgame::kMsgAnswer, TMsgIcon::Information, TMsgButtons::Ok,
          {name, wordgame::ToCapitals(words_.Word())});
  NewSentence();
}

void TWordGameDlg::NewSentence() {
  if (words_.Pick()) {
    speaker_.Stop();
    question_->setText(FromWin1252(words_.Question()));
    answerEdit_->clear();
  }
  FocusAnswer();
}

void TWordGameDlg::CmHelp() { ShowHelpContext(this, kHelpContextWordGame); }
