#include "attributes/ObjectCommentDlg.h"

ObjectCommentDlg::ObjectCommentDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setWindowTitle(QStringLiteral("Object comment"));
}

ObjectCommentDlg::~ObjectCommentDlg() = default;
