/*
 * Offers a list of dictionary languages in which the visible label is only for reading: each row
 * carries its code as item data, and Chosen returns that data, so labels can change without
 * affecting the result.
 */
#include "spelling/spelllanguagedlg.h"

#include <QComboBox>
#include <QLocale>

#include "platform/textcodec.h"
#include "resources/dialogs.h"
#include "resources/strings.h"

namespace spelling {

QString LanguageName(const std::string& code) {
  const QLocale locale(QString::fromStdString(code));
  // A code that QLocale can't recognise gives the C locale, so the bare code becomes the name.
  if (locale.language() == QLocale::C) return QString::fromStdString(code);
  QString name = QLocale::languageToString(locale.language());
  if (code.find('_') != std::string::npos)
    name += QStringLiteral(" (%1)").arg(QLocale::territoryToString(locale.territory()));
  return name;
}

TSpellLanguageDlg::TSpellLanguageDlg(QWidget* parent, const std::vector<std::string>& languages,
                                     const std::string& current)
    : TDialog(parent, kDlgSpellLanguage) {
  list_ = ControlAs<QComboBox>(kIdSpellLanguageList);
  list_->addItem(FromWin1252(LoadString(kTextComputersLanguage)), QString());
  for (const std::string& code : languages) {
    const QString value = QString::fromStdString(code);
    list_->addItem(QStringLiteral("%1 - %2").arg(LanguageName(code), value), value);
  }
  const int at = list_->findData(QString::fromStdString(current));
  // findData gives -1 for a code not in the list, which falls back to row 0.
  list_->setCurrentIndex(at < 0 ? 0 : at);
}

std::string TSpellLanguageDlg::Chosen() const {
  return list_->currentData().toString().toStdString();
}

}  // namespace spelling
