#include "platform/dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "platform/pictures.h"
#include "platform/textcodec.h"
#include "resources/dialogs.h"

namespace {

const char* const kIdProperty = "controlId";

QString ControlName(int id) { return QStringLiteral("ctl%1").arg(id); }

// "&Password:" read aloud as "Password".
QString SpokenText(const QString& label) {
  QString t = label;
  t.remove(QLatin1Char('&'));
  while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t.trimmed();
}

// Password fields show an asterisk for each character, whatever the desktop's style.
class TAsteriskStyle : public QProxyStyle {
public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QStyle* AsteriskStyle() {
  static TAsteriskStyle* style = new TAsteriskStyle;
  return style;
}

}  // namespace

QRect DialogUnitsToPixels(int x, int y, int w, int h) {
  return QRect(x * kDialogUnitX, y * kDialogUnitY, w * kDialogUnitX, h * kDialogUnitY);
}

TDialog::TDialog(QWidget* parent, int templateId) : QDialog(parent) {
  const TDialogTemplate* t = FindDialogTemplate(templateId);
  Q_ASSERT(t);
  if (t) Build(*t);
}

void TDialog::Build(const TDialogTemplate& t) {
  setObjectName(QStringLiteral("dlg%1").arg(t.id));
  setWindowTitle(FromWin1252(t.caption));
  setModal(true);
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (t.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  setWindowFlags(flags);
  templateRect_ = DialogUnitsToPixels(t.x, t.y, t.w, t.h);
  setFixedSize(templateRect_.size());

  QFont f = font();
  f.setPixelSize(12);
  setFont(f);

  QLabel* lastLabel = nullptr;
  QWidget* firstField = nullptr;
  for (const TControlTemplate& c : t.controls) {
    QWidget* w = nullptr;
    QString text = FromWin1252(c.text);
    switch (c.kind) {
      case TControlKind::Frame: {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Sunken);
        w = frame;
        break;
      }
      case TControlKind::Label:
      case TControlKind::CenteredLabel: {
        auto* label = new QLabel(text, this);
        label->setWordWrap(c.h > 10);
        label->setAlignment(
            (c.kind == TControlKind::CenteredLabel ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignTop);
        lastLabel = label;
        w = label;
        break;
      }
      case TControlKind::Edit:
      case TControlKind::PasswordEdit: {
        auto* edit = new QLineEdit(this);
        if (c.maxLength > 0) edit->setMaxLength(c.maxLength);
        if (c.kind == TControlKind::PasswordEdit) {
          edit->setEchoMode(QLineEdit::Password);
          edit->setStyle(AsteriskStyle());
        }
        if (!firstField) firstField = edit;
        w = edit;
        break;
      }
      case TControlKind::MultiLineEdit: {
        auto* edit = new QPlainTextEdit(this);
        w = edit;
        break;
      }
      case TControlKind::Button:
      case TControlKind::DefaultButton: {
        auto* button = new QPushButton(text, this);
        button->setAccessibleName(SpokenText(text));
        if (c.kind == TControlKind::DefaultButton) button->setDefault(true);
        button->setAutoDefault(c.kind == TControlKind::DefaultButton);
        const int id = c.id;
        connect(button, &QPushButton::clicked, this, [this, id] { PressButton(id); });
        w = button;
        break;
      }
      case TControlKind::Icon: {
        auto* label = new QLabel(this);
        label->setPixmap(LoadIconPixmap(c.picture));
        label->setAccessibleName(QStringLiteral("Wrenquill"));
        w = label;
        break;
      }
      case TControlKind::ListBox: {
        auto* list = new QListWidget(this);
        w = list;
        break;
      }
      case TControlKind::ComboBox: {
        auto* combo = new QComboBox(this);
        w = combo;
        break;
      }
      case TControlKind::CheckBox: w = new QCheckBox(text, this); break;
      case TControlKind::RadioButton: w = new QRadioButton(text, this); break;
    }
    // A field is named, for the keyboard and for screen readers, by the label before it.
    bool field = c.kind == TControlKind::Edit || c.kind == TControlKind::PasswordEdit ||
                 c.kind == TControlKind::MultiLineEdit || c.kind == TControlKind::ListBox ||
                 c.kind == TControlKind::ComboBox;
    if (field && lastLabel) {
      lastLabel->setBuddy(w);
      w->setAccessibleName(SpokenText(lastLabel->text()));
    }
    w->setGeometry(DialogUnitsToPixels(c.x, c.y, c.w, c.h));
    w->setProperty(kIdProperty, c.id);
    if (c.id >= 0) w->setObjectName(ControlName(c.id));
  }
  if (firstField) firstField->setFocus();
}

QWidget* TDialog::Control(int id) const {
  return findChild<QWidget*>(ControlName(id), Qt::FindDirectChildrenOnly);
}

int TDialog::Message(int id, TMsgIcon icon, TMsgButtons buttons,
                     std::initializer_list<TTextArg> args) {
  return MessageBox(Runner(), this, id, icon, buttons, args);
}

void TDialog::PressButton(int id) {
  switch (id) {
    case 1: CmOk(); break;
    case 2: CmCancel(); break;
    case 998: CmHelp(); break;
    default: Command(id); break;
  }
}

void TDialog::CmOk() {
  if (CanClose()) done(IDOK);
}

void TDialog::CmCancel() { done(IDCANCEL); }

void TDialog::showEvent(QShowEvent* event) {
  // The template's position counts from the owner's top-left corner, or from the
  // screen's when there is no owner; the whole dialog is kept on the screen.
  QPoint origin;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (QWidget* owner = parentWidget()) {
    origin = owner->window()->geometry().topLeft();
    if (owner->screen()) screen = owner->screen();
  } else if (screen) {
    origin = screen->availableGeometry().topLeft();
  }
  QRect r(origin + templateRect_.topLeft(), size());
  if (screen) {
    QRect avail = screen->availableGeometry();
    r.moveLeft(
        std::clamp(r.left(), avail.left(), std::max(avail.left(), avail.right() - r.width())));
    r.moveTop(std::clamp(r.top(), avail.top(), std::max(avail.top(), avail.bottom() - r.height())));
  }
  move(r.topLeft());
  QDialog::showEvent(event);
}
