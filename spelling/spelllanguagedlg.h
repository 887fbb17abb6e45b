#pragma once
// "Spelling Language" (dialog 436): which installed dictionary spelling help
// uses for this child, or the one that suits the computer's language.

#include <string>
#include <vector>

#include "platform/dialog.h"

class QComboBox;

namespace spelling {

class TSpellLanguageDlg : public TDialog {
  Q_OBJECT
public:
  static constexpr int kTextComputersLanguage = 1366;

  // languages: the installed dictionaries' codes; current: the child's setting
  // (empty for the computer's language).
  TSpellLanguageDlg(QWidget* parent, const std::vector<std::string>& languages,
                    const std::string& current);

  // The code chosen, empty for the computer's language.
  std::string Chosen() const;
  QComboBox* List() const { return list_; }

private:
  QComboBox* list_;
};

// "English (United Kingdom)" for "en_GB", "English" for "en".
QString LanguageName(const std::string& code);

}  // namespace spelling
