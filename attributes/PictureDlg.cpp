#include "attributes/PictureDlg.h"

#include "attributes/dialogHooks.h"
#include "fig/f_picobj.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/hooks.h"
#include "render/actionsPicture.h"
#include "ui_PictureDlgForm.h"

#include <QDir>
#include <QPushButton>

PictureDlg::PictureDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *document,
                       FigLine *picture)
    : QDialog(parent, flags), ui(std::make_unique<Ui::PictureDlgForm>()), document_(document),
      picture_(picture) {
  ui->setupUi(this);
  if (picture_ && picture_->pic)
    ui->picFilename->setText(picture_->pic->fileName);
  connect(ui->btBrowse, &QPushButton::clicked, this, &PictureDlg::onBrowse);
  connect(ui->btReread, &QPushButton::clicked, this, &PictureDlg::onReread);
  connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

PictureDlg::~PictureDlg() = default;

void PictureDlg::onBrowse(bool) {
  if (!document_ || !picture_ || !picture_->pic)
    return;
  // Starting at the document's file opens its folder; an unnamed document
  // starts in the working folder.
  const QString start = document_->fileName.isEmpty() ? QDir::currentPath() : document_->fileName;
  const QString chosen = dialoghooks::askOpenFileName(this, tr("Open File"), start);
  if (chosen.isEmpty())
    return;
  ui->picFilename->setText(chosen);
  useFile(chosen);
}

void PictureDlg::onReread(bool) {
  if (!document_ || !picture_ || !picture_->pic)
    return;
  useFile(ui->picFilename->text());
}

void PictureDlg::useFile(const QString &fileName) {
  FigPic *pic = picture_->pic;
  if (fileName == pic->fileName) {
    read_picobj(document_, picture_, pic);
  } else {
    // Read into a record of its own so that the step holds both images and
    // neither undo nor redo reads a file.
    FigPic read;
    read.fileName = fileName;
    read.flipped = pic->flipped;
    read_picobj(document_, picture_, &read);
    auto *action = new ChangePictureFileAction(picture_, document_->getWorkingRoot(),
                                               PictureFileState::of(&read));
    action->execute(document_);
    document_->undoQueue.addAction(action);
  }
  hooks::refreshObjects(document_, {picture_}, false);
}
