#pragma once
// What may be typed into a field whose text is kept as Windows-1252: a character
// the code page cannot hold is refused rather than changed when the text is saved.

#include <QValidator>

class TWin1252Validator : public QValidator {
public:
  enum Option : unsigned {
    kPlain = 0,
    kOem = 1u << 0,        // shows what comes back from the DOS code page (file names)
    kUpperCase = 1u << 1,  // turns typed letters into capitals
  };

  explicit TWin1252Validator(QObject* parent, unsigned options = kPlain)
      : QValidator(parent), options_(options) {}

  State validate(QString& input, int& pos) const override;

private:
  unsigned options_;
};
