#pragma once
// The Reading Aloud dialog (280): how fast pages are read, with which voice of
// the desktop's language, and whether spelling suggestions are said.

#include "platform/dialog.h"
#include "speech/speechchoice.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

class TSpeechOptionsDlg : public TDialog {
  Q_OBJECT
public:
  // voices: those the child may choose from, the best first.
  TSpeechOptionsDlg(QWidget* parent, const speech::TSpeechChoice& choice,
                    const std::vector<speech::TVoice>& voices);

  // The choice as the dialog shows it.
  speech::TSpeechChoice Choice() const;

protected:
  void CmHelp() override;

private:
  speech::TSpeechChoice initial_;
  QRadioButton* normal_;
  QRadioButton* slow_;
  QComboBox* voice_;
  QCheckBox* suggestions_;
};
