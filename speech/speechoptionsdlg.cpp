/*
 * Shows a TSpeechChoice in the dialog's controls and reads the controls back into a new one;
 * storing the result is left to the caller. Each line of the voice list carries the voice's
 * identifier as its item data, which is how the constructor finds the chosen voice and how Choice
 * returns it.
 */
#include "speech/speechoptionsdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "platform/help/helpwindow.h"
#include "platform/textcodec.h"
#include "resources/dialogs.h"
#include "resources/strings.h"

namespace {
// The first line of the voice list: the voice that suits the desktop's language.
constexpr int kMsgUsualVoice = 1345;
}  // namespace

TSpeechOptionsDlg::TSpeechOptionsDlg(QWidget* parent, const speech::TSpeechChoice& choice,
                                     const std::vector<speech::TVoice>& voices)
    : TDialog(parent, kDlgReadAloud),
      initial_(choice),
      normal_(ControlAs<QRadioButton>(kIdReadAloudNormal)),
      slow_(ControlAs<QRadioButton>(kIdReadAloudSlow)),
      voice_(ControlAs<QComboBox>(kIdReadAloudVoice)),
      suggestions_(ControlAs<QCheckBox>(kIdReadAloudSuggestions)) {
  Q_ASSERT(normal_ && slow_ && voice_ && suggestions_);
  (choice.slow ? slow_ : normal_)->setChecked(true);
  voice_->addItem(FromWin1252(LoadString(kMsgUsualVoice)), QString());
  for (const speech::TVoice& v : voices)
    voice_->addItem(QString::fromStdString(v.name), QString::fromStdString(v.identifier));
  const int chosen = voice_->findData(QString::fromStdString(choice.voice));
  voice_->setCurrentIndex(std::max(0, chosen));
  // With a single voice there is nothing to choose.
  voice_->setEnabled(voices.size() > 1);
  suggestions_->setChecked(choice.speakSuggestions);
  SetTabOrder({kIdReadAloudNormal, kIdReadAloudSlow, kIdReadAloudVoice, kIdReadAloudSuggestions,
               kIdOk, kIdCancel, kIdHelp});
}

speech::TSpeechChoice TSpeechOptionsDlg::Choice() const {
  // Starting from the choice passed in means that a field added to TSpeechChoice without a control
  // here keeps its value.
  speech::TSpeechChoice c = initial_;
  c.slow = slow_->isChecked();
  c.voice = voice_->currentData().toString().toStdString();
  c.speakSuggestions = suggestions_->isChecked();
  return c;
}

void TSpeechOptionsDlg::CmHelp() { ShowHelpContext(this, kHelpContextReadAloud); }
