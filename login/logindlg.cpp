#include "login/logindlg.h"

#include <QLineEdit>
#include <QPainter>
#include <QValidator>
#include <QWindow>

#include "data/scrambler.h"
#include "login/loginlogic.h"
#include "platform/help/helpwindow.h"
#include "platform/pictures.h"
#include "platform/profile.h"
#include "platform/textcodec.h"
#include "platform/textvalidator.h"
#include "resources/dialogs.h"

namespace {

constexpr int kPictureX = 10;
constexpr int kPictureY = 5;

// The ID field: letters and digits only, lower case as the child types.
class TIdValidator : public QValidator {
public:
  using QValidator::QValidator;

  // The corrected text replaces the field's own, so "Ab1" becomes "ab1" at once. Empty and short
  // texts are acceptable here, or nobody could type an ID one character at a time; DecideLogIn
  // checks the length.
  State validate(QString& input, int& /*pos*/) const override {
    std::optional<QString> text = IdFieldText(input);
    if (!text) return Invalid;
    input = FromWin1252(OemRoundTrip(ToWin1252(*text)));
    return Acceptable;
  }
};

std::string FieldBytes(const QString& text, int maxChars, bool oem) {
  std::string bytes = ToWin1252(text);
  if (oem) bytes = OemRoundTrip(bytes);
  // The cut comes after the conversions, so the limit counts Windows-1252 bytes as stored, not
  // QString units.
  if (bytes.size() > static_cast<size_t>(maxChars)) bytes.resize(static_cast<size_t>(maxChars));
  return bytes;
}

QLineEdit* Field(const TDialog& dialog, int id) {
  auto* edit = dialog.ControlAs<QLineEdit>(id);
  Q_ASSERT(edit);
  return edit;
}

}  // namespace

TGetNameDlg::TGetNameDlg(QWidget* parent, std::string& name)
    : TDialog(parent, kDlgGetName), name_(name), nameEdit_(Field(*this, kIdGetName)) {
  // setValidator takes no ownership; the validator is the edit's child and is deleted with it.
  nameEdit_->setValidator(new TWin1252Validator(nameEdit_));
}

void TGetNameDlg::CmOk() {
  name_ = NameFromField(ToWin1252(nameEdit_->text()));
  TDialog::CmOk();
}

bool TGetNameDlg::CanClose() {
  if (!name_.empty()) return true;
  Message(login::kMsgEnterName, TMsgIcon::Stop);
  return false;
}

void TGetNameDlg::CmHelp() { ShowHelpContext(this, kHelpContextName); }

TLogInDlg::TLogInDlg(QWidget* parent, std::string& id, std::string& password, std::string& name,
                     TProfile& settings)
    : TDialog(parent, kDlgLogIn),
      id_(id),
      password_(password),
      name_(name),
      settings_(settings),
      idEdit_(Field(*this, kIdLogInId)),
      passwordEdit_(Field(*this, kIdLogInPassword)) {
  idEdit_->setValidator(new TIdValidator(idEdit_));
  passwordEdit_->setValidator(new TWin1252Validator(passwordEdit_, TWin1252Validator::kOem));
  idEdit_->setFocus();
}

void TLogInDlg::CmOk() {
  // Text put in the field by other means than typing has not met the ID rule;
  // such an ID still reaches the check, which refuses it.
  const QString idText = IdFieldText(idEdit_->text()).value_or(idEdit_->text());
  id_ = FieldBytes(idText, login::kIdLength, true);
  password_ = FieldBytes(passwordEdit_->text(), login::kMaxPasswordLength, true);
  TDialog::CmOk();
}

bool TLogInDlg::CanClose() {
  TLogInDecision decision = DecideLogIn(id_, password_, settings_);
  if (decision.name) name_ = *decision.name;
  switch (decision.step) {
    case TLogInStep::Accept: return HoldDiary();
    case TLogInStep::BadId:
      Message(decision.message, TMsgIcon::Stop);
      idEdit_->setFocus();
      return false;
    case TLogInStep::ShortPassword:
      Message(decision.message, TMsgIcon::Stop);
      passwordEdit_->setFocus();
      return false;
    case TLogInStep::WrongPassword:
      Message(decision.message, TMsgIcon::Stop, TMsgButtons::Ok, {name_});
      passwordEdit_->setFocus();
      return false;
    case TLogInStep::UnknownId:
      if (Message(decision.message, TMsgIcon::Question, TMsgButtons::YesNo) != IDYES) return false;
      if (!HoldDiary()) return false;
      if (CreateDiary()) return true;
      presence_.Release();
      diaryHold_.Release();
      return false;
  }
  return false;
}

bool TLogInDlg::CreateDiary() {
  TGetNameDlg nameDlg(this, name_);
  // A child who cancels the name goes back to the log-in; no diary is made.
  if (Runner().RunDialog(nameDlg) != IDOK) return false;

  if (!StorePassword(settings_, id_, password_, name_)) {
    const std::string path = ToWin1252(QString::fromStdString(settings_.Path()));
    Message(login::kMsgSettingsNotWritten, TMsgIcon::Exclamation, TMsgButtons::Ok, {path});
    return false;
  }
  Message(login::kMsgRemember, TMsgIcon::Exclamation, TMsgButtons::Ok, {name_, id_, password_});
  return true;
}

bool TLogInDlg::HoldDiary() {
  TDiaryHold hold = ::HoldDiary(settings_, id_);
  if (hold.inUse && !hold.otherComputer.empty()) {
    Message(lab::kMsgDiaryOnOtherComputer, TMsgIcon::Stop, TMsgButtons::Ok,
            {id_, ToWin1252(QString::fromStdString(hold.otherComputer))});
    idEdit_->setFocus();
    return false;
  }
  if (hold.inUse) {
    const std::string path = ToWin1252(QString::fromStdString(hold.path));
    Message(hold.message, TMsgIcon::Stop, TMsgButtons::Ok, {id_, path});
    idEdit_->setFocus();
    return false;
  }
  diaryHold_ = std::move(hold.lock);
  presence_ = std::move(hold.presence);
  return true;
}

void TLogInDlg::CmHelp() { ShowHelpContext(this, kHelpContextLogIn); }

void TLogInDlg::done(int result) {
  // A modal window that closes asks the X server where the pointer is, to give
  // the program's window under it the pointer: two round trips before the word
  // game. A log-in without an owner is the program's only window on screen.
  if (!parentWidget())
    if (QWindow* window = windowHandle()) window->setModality(Qt::NonModal);
  TDialog::done(result);
}

void TLogInDlg::paintEvent(QPaintEvent* event) {
  // The base paints first, so that the picture lies on top.
  TDialog::paintEvent(event);
  QPainter painter(this);
  painter.drawPixmap(kPictureX, kPictureY, LoadBitmap(kLogInPicture));
}
