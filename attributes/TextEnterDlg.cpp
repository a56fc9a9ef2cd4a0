#include "attributes/TextEnterDlg.h"

#include "ui_TextEnterDlg.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>

namespace {

// A text object's string is one line, but a paste or a preloaded string may
// bring line breaks; each becomes a space so the words stay apart.
class OneLineValidator : public QValidator {
public:
  using QValidator::QValidator;

  State validate(QString &input, int &pos) const override {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    // A pair CR LF becomes one space: the cursor moves back by one for each
    // pair before it.
    pos -= static_cast<int>(input.left(pos).count(QStringLiteral("\r\n")));
    input.replace(lineBreak, QStringLiteral(" "));
    return Acceptable;
  }
};

} // namespace

TextEnterDlg::TextEnterDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_TextEnterDlgForm>()) {
  ui->setupUi(this);
  ui->lineEdit->setValidator(new OneLineValidator(ui->lineEdit));
  // Typing goes to the line at once.
  ui->lineEdit->setFocus();
  // Enter in the line accepts it.
  ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

TextEnterDlg::~TextEnterDlg() = default;

void TextEnterDlg::setText(const QString &text) {
  ui->lineEdit->setText(text);
}

QString TextEnterDlg::getText() const {
  return ui->lineEdit->text();
}
