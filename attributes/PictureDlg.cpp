/*
 * Edits one picture box directly, in two ways. A chosen or typed file name goes through useFile,
 * which rereads the image and marks the document modified. The size buttons each pass a small rule
 * to resizeBox, which measures the box, asks the rule for the new size and applies it within one
 * repaint. The ratio and original size rules run only when hasImage confirms a loaded image.
 */
#include "attributes/PictureDlg.h"

#include "attributes/dialogHooks.h"
#include "attributes/uiHelper.h"
#include "fig/f_picobj.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/u_links.h"
#include "modes/d_picbox.h"
#include "ui_PictureDlgForm.h"

#include <QDir>
#include <QPushButton>

PictureDlg::PictureDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *document,
                       FigLine *picture)
    : QDialog(parent, flags), ui(std::make_unique<Ui::PictureDlgForm>()), document_(document),
      picture_(picture) {
  ui->setupUi(this);
  keepEnterInFields(this);
  // A box without picture data leaves the field empty, and browsing or rereading then does
  // nothing.
  if (picture_ && picture_->pic)
    ui->picFilename->setText(picture_->pic->fileName);
  connect(ui->btBrowse, &QPushButton::clicked, this, &PictureDlg::onBrowse);
  connect(ui->btReread, &QPushButton::clicked, this, &PictureDlg::onReread);
  connect(ui->btScale, &QPushButton::clicked, this, &PictureDlg::onScale);
  connect(ui->btShrink, &QPushButton::clicked, this, &PictureDlg::onShrink);
  connect(ui->btExpand, &QPushButton::clicked, this, &PictureDlg::onExpand);
  connect(ui->btOriginal, &QPushButton::clicked, this, &PictureDlg::onOriginal);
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
  // The field takes the chosen name too, so a later reread uses the same file.
  ui->picFilename->setText(chosen);
  useFile(chosen);
}

void PictureDlg::onReread(bool) {
  if (!document_ || !picture_ || !picture_->pic)
    return;
  useFile(ui->picFilename->text());
}

// Uses the document, the box and its picture data without testing them; both callers check all
// three first.
void PictureDlg::useFile(const QString &fileName) {
  // The name is stored before the read, which is handed this same picture data.
  picture_->pic->fileName = fileName;
  read_picobj(document_, picture_, picture_->pic);
  hooks::refreshObjects(document_, {picture_}, false);
  document_->setModifiedflag();
}

// The sizes must be above zero because fitToImageRatio divides by them.
bool PictureDlg::hasImage() const {
  const FigPic *pic = picture_ ? picture_->pic : nullptr;
  return pic && pic->pixmap && !pic->pixmap->isNull() && pic->imageWidth > 0 &&
         pic->imageHeight > 0;
}

void PictureDlg::resizeBox(const std::function<void(int w, int h, int *newW, int *newH)> &newSize) {
  if (!document_ || !picture_)
    return;
  // The lines linked to the box follow its corners: their areas change too.
  QList<FigObject *> area{picture_};
  // Gathered before the box changes, so the repaint is given the linked lines along with the box.
  collectWorkingObjects4MovePoint(document_->getWorkingRoot(), picture_, &area);
  hooks::repaintAround(document_, area, [&] {
    int w = 0, h = 0;
    get_box_dimension(document_, picture_, &w, &h);
    // Starting from the present size lets a rule set one side only and leave the other as it was.
    int newW = w, newH = h;
    newSize(w, h, &newW, &newH);
    resizePic(document_, picture_, newW, newH);
  });
}

void PictureDlg::onScale(bool) {
  onScalePercent(ui->scalePercent->value());
}

void PictureDlg::onScalePercent(double value) {
  // 150 percent gives 1.5, so a box of 400 by 200 becomes 600 by 300. Each side is rounded by
  // itself.
  const double f = value / 100.0;
  resizeBox([f](int w, int h, int *newW, int *newH) {
    *newW = round2(w * f);
    *newH = round2(h * f);
  });
}

void PictureDlg::onShrink(bool) {
  fitToImageRatio(false);
}

void PictureDlg::onExpand(bool) {
  fitToImageRatio(true);
}

// One side stays and the other is computed from the image. For a box of 400 by 300 and an image of
// 100 by 100 the ratios are 4 and 3: shrinking keeps the height and gives 300 by 300, expanding
// keeps the width and gives 400 by 400.
void PictureDlg::fitToImageRatio(bool cover) {
  // Without a loaded image there is no ratio: the sizes held then are 0 or
  // the box's own screen size.
  if (!document_ || !hasImage())
    return;
  const FigPic *pic = picture_->pic;
  resizeBox([pic, cover](int w, int h, int *newW, int *newH) {
    const float rw = float(w) / float(pic->imageWidth);
    const float rh = float(h) / float(pic->imageHeight);
    // Shrinking keeps the side whose ratio is smaller, expanding the larger.
    if (cover ? rw > rh : rh > rw)
      *newH = round2(float(pic->imageHeight) * rw);
    else
      *newW = round2(float(pic->imageWidth) * rh);
  });
}

void PictureDlg::onOriginal(bool) {
  if (!document_ || !hasImage())
    return;
  const FigPic *pic = picture_->pic;
  // Each axis has its own factor because the two resolutions may differ. At 80 pixels per inch the
  // factor is 15, so an image 100 pixels wide makes a box 1500 wide, whatever its present size.
  const float perPixelX = 1200.0f / document_->pixPerInchX;
  const float perPixelY = 1200.0f / document_->pixPerInchY;
  resizeBox([pic, perPixelX, perPixelY](int, int, int *newW, int *newH) {
    *newW = round2(float(pic->imageWidth) * perPixelX);
    *newH = round2(float(pic->imageHeight) * perPixelY);
  });
}
