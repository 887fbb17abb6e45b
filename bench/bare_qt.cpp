// The plainest Qt program that goes the way the diary goes, for comparison
// with it in bench/screen.sh: a log-in dialog (two fields and OK); OK shows a
// message box; closing that shows a main window with a page of text.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog login;
  login.setWindowTitle(QStringLiteral("Log In"));
  auto* form = new QFormLayout(&login);
  form->addRow(QStringLiteral("ID:"), new QLineEdit);
  auto* password = new QLineEdit;
  password->setEchoMode(QLineEdit::Password);
  form->addRow(QStringLiteral("Password:"), password);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &login, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &login, &QDialog::reject);
  if (login.exec() != QDialog::Accepted) return 0;

  QMessageBox::information(nullptr, QStringLiteral("Hello"), QStringLiteral("Welcome back."));

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Diary"));
  auto* page = new QPlainTextEdit;
  page->setPlainText(QStringLiteral("Today we went to the lake and saw ducks.\n").repeated(20));
  window.setCentralWidget(page);
  window.resize(640, 480);
  window.show();
  return app.exec();
}
