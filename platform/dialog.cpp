/*
 * Builds a modal dialog from a template and gives its buttons, keys and position their behaviour.
 * Build sizes the window, sets the font, then makes the controls in template order, naming those
 * with an id of zero or more so that Control() can find them later. SupplyControl swaps a Custom
 * place for a real widget. TModalRunner::RunDialog sets the runner and asks ReadyToRun before the
 * modal run; button clicks, F1 and Enter on a list then meet in PressButton, which leads to the Cm
 * handlers or Command. The text scale is shared by the dialogs and read while one is built, so a
 * later change does not resize it.
 */
#include "platform/dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QPlainTextEdit>
#include <QLayout>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cmath>

#include "help/helpwindow.h"
#include "platform/framebox.h"
#include "platform/pictures.h"
#include "platform/textcodec.h"
#include "platform/textvalidator.h"
#include "resources/dialogs.h"

namespace {

const char* const kIdProperty = "controlId";
// Where a frame's title begins, in from the frame's left edge (dialog units).
constexpr int kFrameTitleInset = 4;

// The key from an id to its widget: 5 gives "ctl5", the object name that Control() searches for.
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
  // One style serves the password fields and is never deleted: setStyle does not take ownership,
  // so it has to outlive them all.
  static TAsteriskStyle* style = new TAsteriskStyle;
  return style;
}

// Kinds that take their spoken name from the label before them; check boxes, radio buttons and
// push buttons carry their own text.
bool IsField(TControlKind kind) {
  switch (kind) {
    case TControlKind::Edit:
    case TControlKind::PasswordEdit:
    case TControlKind::MultiLineEdit:
    case TControlKind::ListBox:
    case TControlKind::MultiListBox:
    case TControlKind::ComboBox:
    case TControlKind::DropDownList:
    case TControlKind::Custom: return true;
    default: return false;
  }
}

}  // namespace

namespace {
double g_textScale = 1.0;
}  // namespace

// Zero, a negative number and NaN all fail the comparison and give the normal scale, so
// DialogScale() cannot reach zero this way.
void SetDialogTextScale(double scale) { g_textScale = scale > 0 ? scale : 1.0; }

int DialogFontPixels() {
  // QFontInfo gives pixels even when the desktop's font is set in points. A desktop font of 10
  // pixels counts as 12; one of 15 at a text scale of 1.2 gives 18.
  const int desktop = QFontInfo(QGuiApplication::font()).pixelSize();
  return static_cast<int>(std::lround(std::max(desktop, kDialogBaseFontPixels) * g_textScale));
}

double DialogScale() { return double(DialogFontPixels()) / kDialogBaseFontPixels; }

QRect DialogUnitsToPixels(int x, int y, int w, int h) {
  // Edges are scaled rather than sizes, so neighbouring controls stay neighbours.
  const double sx = kDialogUnitX * DialogScale(), sy = kDialogUnitY * DialogScale();
  // With a 15 pixel font a unit is 2.5 pixels. A control at x 1, 1 wide, runs from 3 to 5, and its
  // neighbour at x 2 starts at 5; rounding the width by itself would give 3 and an overlap.
  const int left = static_cast<int>(std::lround(x * sx));
  const int top = static_cast<int>(std::lround(y * sy));
  return QRect(left, top, static_cast<int>(std::lround((x + w) * sx)) - left,
               static_cast<int>(std::lround((y + h) * sy)) - top);
}

int TModalRunner::RunDialog(TDialog& dialog) {
  // Comes before ReadyToRun, so a message shown from there through Message() already uses this
  // runner.
  dialog.SetRunner(this);
  if (!dialog.ReadyToRun()) return IDCANCEL;
  return Exec(dialog);
}

void PrepareLook(QWidget& window) {
  // Laid out first, as showing it would, and drawn as its window will be:
  // opaque, at the screen's pixel ratio.
  if (QLayout* layout = window.layout()) layout->activate();
  const qreal ratio = window.devicePixelRatioF();
  // The image is sized in device pixels: a 300 by 200 window at ratio 2 needs 600 by 400. Setting
  // the ratio on it lets render work in the window's own coordinates.
  QImage image(window.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  window.render(&image);
}

TDialog::TDialog(QWidget* parent, int templateId) : QDialog(parent) {
  const TDialogTemplate* t = FindDialogTemplate(templateId);
  Q_ASSERT(t);
  // Where asserts are compiled out, an unknown id leaves an empty dialog instead of following a
  // null pointer.
  if (t) Build(*t);
}

TDialog::TDialog(QWidget* parent, const TDialogTemplate& t) : QDialog(parent) { Build(t); }

void TDialog::Build(const TDialogTemplate& t) {
  setObjectName(QStringLiteral("dlg%1").arg(t.id));
  setWindowTitle(FromWin1252(t.caption));
  setModal(true);
  // CustomizeWindowHint drops the default title bar buttons, so the close button appears only when
  // the template has a system menu.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (t.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  setWindowFlags(flags);
  // The size is measured from 0,0, so rounding at the dialog's position cannot change it. Only
  // showEvent uses the position, as an offset.
  templateRect_ = QRect(DialogUnitsToPixels(t.x, t.y, 0, 0).topLeft(),
                        DialogUnitsToPixels(0, 0, t.w, t.h).size());
  setFixedSize(templateRect_.size());
  madeAtScale_ = DialogScale();

  // The font must be in place before the controls are made, since the height of a closed combo box
  // is measured with it below.
  QFont f = font();
  f.setPixelSize(DialogFontPixels());
  setFont(f);

  QLabel* lastLabel = nullptr;
  QWidget* firstField = nullptr;
  for (const TControlTemplate& c : t.controls) {
    QWidget* w = MakeControl(c);
    if (c.kind == TControlKind::Label || c.kind == TControlKind::CenteredLabel)
      lastLabel = static_cast<QLabel*>(w);
    // A field is named, for the keyboard and for screen readers, by the label before it.
    if (IsField(c.kind)) {
      // lastLabel is kept after use, so fields in a row after one label share its spoken name,
      // while its shortcut key goes to the last of them.
      if (lastLabel) {
        lastLabel->setBuddy(w);
        w->setAccessibleName(SpokenText(lastLabel->text()));
      }
      // The empty place of a Custom control takes no focus and is passed over here.
      if (!firstField && w->focusPolicy() != Qt::NoFocus) firstField = w;
    }
    w->setGeometry(DialogUnitsToPixels(c.x, c.y, c.w, c.h));
    // A drop-down list's template height is that of its opened list; closed, the
    // box is one line high.
    if (auto* combo = qobject_cast<QComboBox*>(w))
      combo->resize(combo->width(), combo->sizeHint().height());
    w->setProperty(kIdProperty, c.id);
    if (c.id >= 0) w->setObjectName(ControlName(c.id));
  }
  if (firstField) firstField->setFocus();
  // F1 works through the button's id, so it brings help even in a template without a Help button.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          [this] { PressButton(kIdHelp); });
}

QWidget* TDialog::MakeControl(const TControlTemplate& c) {
  const QString text = FromWin1252(c.text);
  switch (c.kind) {
    case TControlKind::Frame: {
      auto* frame = new QFrame(this);
      frame->setFrameShape(QFrame::Box);
      frame->setFrameShadow(QFrame::Sunken);
      return frame;
    }
    case TControlKind::BlackFrame:
    case TControlKind::GrayFrame: {
      auto* box = new TFrameBox(text, c.kind == TControlKind::BlackFrame,
                                DialogUnitsToPixels(0, 0, kFrameTitleInset, 0).width(), this);
      box->setAccessibleName(SpokenText(text));
      return box;
    }
    case TControlKind::Label:
    case TControlKind::CenteredLabel: {
      auto* label = new QLabel(text, this);
      // A label up to ten units high stays on one line, even when its text is too wide.
      label->setWordWrap(c.h > 10);
      label->setAlignment(
          (c.kind == TControlKind::CenteredLabel ? Qt::AlignHCenter : Qt::AlignLeft) |
          Qt::AlignTop);
      return label;
    }
    case TControlKind::Edit:
    case TControlKind::PasswordEdit: {
      auto* edit = new QLineEdit(this);
      // Without a length in the template, QLineEdit keeps its own default limit.
      if (c.maxLength > 0) edit->setMaxLength(c.maxLength);
      unsigned options = TWin1252Validator::kPlain;
      if (c.style & kStyleUpperCase) options |= TWin1252Validator::kUpperCase;
      edit->setValidator(new TWin1252Validator(edit, options));
      edit->setReadOnly(c.style & kStyleReadOnly);
      if (c.kind == TControlKind::PasswordEdit) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyle(AsteriskStyle());
      }
      return edit;
    }
    case TControlKind::MultiLineEdit: {
      auto* edit = new QPlainTextEdit(this);
      edit->setReadOnly(c.style & kStyleReadOnly);
      // Set after setReadOnly, which resets these flags; the keyboard flag lets the text be
      // selected without a mouse.
      if (c.style & kStyleReadOnly) edit->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                                                  Qt::TextSelectableByMouse);
      edit->setVerticalScrollBarPolicy((c.style & kStyleVScroll) ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAsNeeded);
      edit->setTabChangesFocus(true);
      if (!text.isEmpty()) edit->setPlainText(text);
      return edit;
    }
    case TControlKind::Button:
    case TControlKind::DefaultButton: {
      auto* button = new QPushButton(text, this);
      button->setAccessibleName(SpokenText(text));
      button->setDefault(c.kind == TControlKind::DefaultButton);
      // QDialog's push buttons are auto-default unless told otherwise, and the focused one would
      // then take over as default. keyPressEvent handles Enter on a focused button instead.
      button->setAutoDefault(c.kind == TControlKind::DefaultButton);
      // Copied because the connection outlives the reference to the template.
      const int id = c.id;
      connect(button, &QPushButton::clicked, this, [this, id] { PressButton(id); });
      return button;
    }
    case TControlKind::Icon: {
      auto* label = new QLabel(this);
      label->setPixmap(LoadIconPixmap(c.picture));
      label->setAccessibleName(QStringLiteral("Wrenquill"));
      return label;
    }
    case TControlKind::ListBox:
    case TControlKind::MultiListBox: {
      // A view over a model its dialog gives it: only the rows on screen are made.
      auto* list = new QListView(this);
      list->setSelectionMode(c.kind == TControlKind::MultiListBox
                                 ? QAbstractItemView::MultiSelection
                                 : QAbstractItemView::SingleSelection);
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      // The view measures one row and uses its size for the others, so a model's rows must be
      // equally high.
      list->setUniformItemSizes(true);
      return list;
    }
    case TControlKind::ComboBox:
    case TControlKind::DropDownList: {
      auto* combo = new QComboBox(this);
      combo->setEditable(c.kind == TControlKind::ComboBox);
      // About ten units a row: a template height of 60 shows 6 rows, and one below 10 still shows
      // 1.
      combo->setMaxVisibleItems(std::max(1, c.h / 10));
      return combo;
    }
    case TControlKind::CheckBox: return new QCheckBox(text, this);
    case TControlKind::RadioButton: return new QRadioButton(text, this);
    case TControlKind::Custom: {
      // Filled by the dialog with SupplyControl; until then an empty place.
      auto* place = new QWidget(this);
      place->setFocusPolicy(Qt::NoFocus);
      return place;
    }
  }
  // A kind that the switch does not know still gets a widget, because Build uses the result
  // without a null check.
  return new QWidget(this);
}

QWidget* TDialog::SupplyControl(int id, QWidget* control) {
  QWidget* place = Control(id);
  Q_ASSERT(place && control);
  if (!place || !control) return control;
  control->setParent(this);
  control->setGeometry(place->geometry());
  control->setProperty(kIdProperty, id);
  control->setAccessibleName(control->accessibleName().isEmpty() ? place->accessibleName()
                                                                 : control->accessibleName());
  // The control takes the place's position in the tab order.
  QWidget* before = place->previousInFocusChain();
  // The name is cleared first, so that two children never share it and Control() finds the new
  // one.
  place->setObjectName(QString());
  control->setObjectName(ControlName(id));
  if (before && before != place && control->focusPolicy() != Qt::NoFocus)
    QWidget::setTabOrder(before, control);
  control->stackUnder(place);
  delete place;
  // setParent hides a widget, so it has to be shown again.
  control->show();
  return control;
}

void TDialog::SetTabOrder(std::initializer_list<int> ids) {
  QWidget* previous = nullptr;
  for (int id : ids) {
    QWidget* w = Control(id);
    // A missing id is skipped without breaking the chain: for 1, 2, 3 without a 2, control 3
    // follows 1.
    if (!w) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

QWidget* TDialog::Control(int id) const {
  // Only direct children count, so widgets inside a supplied control cannot be mistaken for the
  // dialog's own.
  return findChild<QWidget*>(ControlName(id), Qt::FindDirectChildrenOnly);
}

int TDialog::Message(int id, TMsgIcon icon, TMsgButtons buttons,
                     std::initializer_list<TTextArg> args) {
  return MessageBox(Runner(), this, id, icon, buttons, args);
}

void TDialog::PressButton(int id) {
  switch (id) {
    case kIdOk: CmOk(); break;
    case kIdCancel: CmCancel(); break;
    case kIdHelp: CmHelp(); break;
    default: Command(id); break;
  }
}

void TDialog::CmOk() {
  if (CanClose()) done(IDOK);
}

// Escape and the close button arrive here through reject(). It must call done(), because QDialog
// code reaching reject() from here would come straight back and never end.
void TDialog::CmCancel() { done(IDCANCEL); }

void TDialog::CmHelp() { ShowHelpContents(this); }

void TDialog::keyPressEvent(QKeyEvent* event) {
  // A focused push button that is not the default, and a list, let Enter through
  // to here: Enter presses that button, rather than the default one.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter on the keypad carries KeypadModifier and counts as plain Enter; with Ctrl, Shift or Alt
  // the key goes on to QDialog.
  if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
    QWidget* focus = focusWidget();
    auto* button = qobject_cast<QPushButton*>(focus);
    if (button && button->window() == this && button->isEnabled() && button->isVisible()) {
      button->click();
      return;
    }
    // On a chosen line of a one-choice list, Enter is OK, as a double click is.
    auto* list = qobject_cast<QListView*>(focus);
    // A current line that is not selected does not count as chosen; Enter then falls through to
    // the default button.
    if (list && list->selectionMode() == QAbstractItemView::SingleSelection &&
        list->currentIndex().isValid() && list->selectionModel() &&
        list->selectionModel()->isSelected(list->currentIndex())) {
      PressButton(kIdOk);
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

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
    // On a screen from 0 to 1919, a dialog 400 wide at 1700 moves back to 1519. The inner max
    // keeps the upper limit from falling below the lower, which std::clamp forbids; a dialog wider
    // than the screen starts at its left edge.
    r.moveLeft(
        std::clamp(r.left(), avail.left(), std::max(avail.left(), avail.right() - r.width())));
    r.moveTop(std::clamp(r.top(), avail.top(), std::max(avail.top(), avail.bottom() - r.height())));
  }
  // Moved before the base class runs, since QDialog chooses a position itself for a dialog that
  // has not been placed.
  move(r.topLeft());
  QDialog::showEvent(event);
}
