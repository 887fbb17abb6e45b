#include "page/findreplacedlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "help/helpwindow.h"

namespace {

QPushButton* Button(const QString& text, const char* name) {
  auto* b = new QPushButton(text);
  b->setObjectName(QLatin1String(name));
  b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
  return b;
}

}  // namespace

TFindReplaceDlg::TFindReplaceDlg(QWidget* parent, bool withReplace) : QDialog(parent) {
  setObjectName(withReplace ? QStringLiteral("replaceDialog") : QStringLiteral("findDialog"));
  setWindowTitle(withReplace ? QStringLiteral("Replace") : QStringLiteral("Find"));
  setAccessibleName(windowTitle());

  auto* fields = new QGridLayout;
  auto field = [&](int row, const QString& label, const QString& spoken, const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(spoken);
    auto* l = new QLabel(label);
    l->setBuddy(edit);
    fields->addWidget(l, row, 0);
    fields->addWidget(edit, row, 1);
    return edit;
  };
  what_ = field(0, QStringLiteral("Fi&nd what:"), QStringLiteral("Find what"), "findWhat");
  if (withReplace)
    with_ =
        field(1, QStringLiteral("Re&place with:"), QStringLiteral("Replace with"), "replaceWith");
  what_->setMinimumWidth(what_->fontMetrics().averageCharWidth() * 30);

  matchCase_ = new QCheckBox(QStringLiteral("Match &case"));
  matchCase_->setObjectName(QStringLiteral("matchCase"));
  wholeWord_ = new QCheckBox(QStringLiteral("&Whole word"));
  wholeWord_->setObjectName(QStringLiteral("wholeWord"));
  auto* checks = new QVBoxLayout;
  checks->addWidget(matchCase_);
  checks->addWidget(wholeWord_);
  auto* choices = new QHBoxLayout;
  choices->addLayout(checks);
  if (!withReplace) {
    auto* direction = new QGroupBox(QStringLiteral("Direction"));
    direction->setAccessibleName(QStringLiteral("Direction"));
    up_ = new QRadioButton(QStringLiteral("&Up"));
    up_->setObjectName(QStringLiteral("up"));
    down_ = new QRadioButton(QStringLiteral("&Down"));
    down_->setObjectName(QStringLiteral("down"));
    down_->setChecked(true);
    auto* d = new QHBoxLayout(direction);
    d->addWidget(up_);
    d->addWidget(down_);
    choices->addWidget(direction);
  }

  auto* left = new QVBoxLayout;
  left->addLayout(fields);
  left->addLayout(choices);
  left->addStretch();

  findNext_ = Button(QStringLiteral("&Find Next"), "findNext");
  findNext_->setDefault(true);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(findNext_);
  if (withReplace) {
    replace_ = Button(QStringLiteral("&Replace"), "replace");
    replaceAll_ = Button(QStringLiteral("Replace &All"), "replaceAll");
    buttons->addWidget(replace_);
    buttons->addWidget(replaceAll_);
    connect(replace_, &QPushButton::clicked, this, &TFindReplaceDlg::ReplacePressed);
    connect(replaceAll_, &QPushButton::clicked, this, &TFindReplaceDlg::ReplaceAllPressed);
  }
  auto* cancel = Button(QStringLiteral("Cancel"), "cancel");
  buttons->addWidget(cancel);
  buttons->addStretch();

  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addLayout(buttons);

  connect(findNext_, &QPushButton::clicked, this, &TFindReplaceDlg::FindNextPressed);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(what_, &QLineEdit::textChanged, this, &TFindReplaceDlg::UpdateButtons);
  // F3 finds the next match here as in the page.
  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
  connect(f3, &QShortcut::activated, this, [this] {
    if (findNext_->isEnabled()) emit FindNextPressed();
  });
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [this] { ShowHelpContext(this, kHelpContextFindReplace); });
  UpdateButtons();
}

QString TFindReplaceDlg::What() const { return what_->text(); }

QString TFindReplaceDlg::With() const { return with_ ? with_->text() : QString(); }

TFindOptions TFindReplaceDlg::Options() const {
  TFindOptions o;
  o.matchCase = matchCase_->isChecked();
  o.wholeWord = wholeWord_->isChecked();
  o.up = up_ && up_->isChecked();
  return o;
}

void TFindReplaceDlg::Start(const QString& what, const TFindOptions& options) {
  what_->setText(what);
  matchCase_->setChecked(options.matchCase);
  wholeWord_->setChecked(options.wholeWord);
  if (up_) (options.up ? up_ : down_)->setChecked(true);
  show();
  raise();
  activateWindow();
  what_->setFocus();
  what_->selectAll();
}

void TFindReplaceDlg::UpdateButtons() {
  bool any = !what_->text().isEmpty();
  findNext_->setEnabled(any);
  if (replace_) replace_->setEnabled(any);
  if (replaceAll_) replaceAll_->setEnabled(any);
}
