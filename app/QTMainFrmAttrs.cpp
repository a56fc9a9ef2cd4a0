// The attribute page that follows the current command or the selected object.

#include "app/QTMainFrm.h"

#include "app/ShapesToolbar.h"
#include "app/attrLoaders.h"
#include "attributes/ArcAttrsToolbar.h"
#include "attributes/ArrowAttrsToolbar.h"
#include "attributes/AttrsToolbarHandler.h"
#include "attributes/BoxAttrsToolbar.h"
#include "attributes/ClosedSplineAttrsToolbar.h"
#include "attributes/CompoundAttrsToolbar.h"
#include "attributes/EllipseAttrsToolbar.h"
#include "attributes/EmptyAttrsToolbar.h"
#include "attributes/OpenSplineAttrsToolbar.h"
#include "attributes/PicAttrsToolbar.h"
#include "attributes/PolygonAttrsToolbar.h"
#include "attributes/PolylineAttrsToolbar.h"
#include "attributes/RegpolyAttrsToolbar.h"
#include "attributes/RotateAttrsToolbar.h"
#include "attributes/TangnormAttrsToolbar.h"
#include "attributes/TextAttrsToolbar.h"
#include "attributes/UpdateAttrsToolbar.h"
#include "model/FigObjects.h"
#include "modes/mode.h"
#include "preferences/FigColorDlg.h"

#include <QMetaMethod>
#include <QStackedWidget>

// Chooses the attribute page to show, from a command number or from an object's type and subtype,
// and fills it from the selected object. Both lookups give a PAGE_ index, which is also the index
// into attrsStack; the object lookup can also give -1, meaning that the page in view stays. For an
// object, showAttributesBar runs the loader for its type, refreshes the toolbars, switches page
// and then reports whether the object has a comment. The loaders sit in one static struct, built
// on first use and handed out by reference so that callers can fill it; an unset loader is
// skipped.
AttributeLoaders &attributeLoaders() {
  static AttributeLoaders loaders;
  return loaders;
}

namespace {
// Page of each tool command, indexed by command - 1.
constexpr signed char PAGE_BY_COMMAND[74] = {
    PAGE_ELLIPSE,     PAGE_ELLIPSE,       PAGE_ELLIPSE,     PAGE_ELLIPSE,       // 1-4
    PAGE_ARC,                                                                   // 5
    PAGE_POLYLINE,                                                              // 6
    PAGE_BOX,                                                                   // 7
    PAGE_POLYGON,                                                               // 8
    PAGE_TEXT,                                                                  // 9
    PAGE_OPEN_SPLINE, PAGE_CLOSED_SPLINE, PAGE_OPEN_SPLINE, PAGE_CLOSED_SPLINE, // 10-13
    PAGE_EMPTY,                                                                 // 14
    PAGE_REGPOLY,                                                               // 15
    PAGE_PICTURE,                                                               // 16
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY,       PAGE_EMPTY,
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY, // 17-23
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY,       PAGE_EMPTY,
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY, // 24-30
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY,       PAGE_EMPTY,
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY, // 31-37
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY,       PAGE_EMPTY,
    PAGE_EMPTY,       PAGE_EMPTY, // 38-43
    PAGE_ARROW,                   // 44
    PAGE_EMPTY,       PAGE_EMPTY, // 45-46
    PAGE_UPDATE,                  // 47
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY,       PAGE_EMPTY,
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY, // 48-54
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY, // 55-57
    PAGE_ROTATE,      PAGE_ROTATE,                    // 58-59
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY,       PAGE_EMPTY,
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY, // 60-66
    PAGE_EMPTY,       PAGE_EMPTY,         PAGE_EMPTY,       PAGE_EMPTY,
    PAGE_EMPTY,       PAGE_EMPTY,    // 67-72
    PAGE_TANGNORM,    PAGE_TANGNORM, // 73-74
};
} // namespace

// The table starts at command 1, so command 5 reads entry 4, PAGE_ARC, and command 47 reads entry
// 46, PAGE_UPDATE. The range test keeps other numbers away from the array, which holds only while
// both bounding commands lie within 1 to 74.
int attrPageForCommand(int command) {
  if (command < cmd::CirclyByRadius || command > cmd::Normal)
    return PAGE_EMPTY;
  return PAGE_BY_COMMAND[command - 1];
}

// Two results mean "no page of its own": PAGE_EMPTY for a null object or an unlisted type, and -1
// for a polyline or spline whose subtype is unlisted. Callers must test for -1 before using the
// result as an index.
int attrPageForObject(const FigObject *object) {
  if (!object)
    return PAGE_EMPTY;
  switch (object->objectType) {
  case O_ELLIPSE:
    return PAGE_ELLIPSE;
  case O_POLYLINE:
    switch (object->subType) {
    case T_POLYLINE:
      return PAGE_POLYLINE;
    case T_BOX:
    case T_ARCBOX:
      return PAGE_BOX;
    case T_POLYGON:
      return PAGE_POLYGON;
    case T_PICTURE:
      return PAGE_PICTURE;
    default:
      return -1;
    }
  case O_SPLINE:
    switch (object->subType) {
    // Only open or closed decides the page; the three kinds of curve share it.
    case T_OPEN_APPROX:
    case T_OPEN_INTERP:
    case T_OPEN_XSPLINE:
      return PAGE_OPEN_SPLINE;
    case T_CLOSED_APPROX:
    case T_CLOSED_INTERP:
    case T_CLOSED_XSPLINE:
      return PAGE_CLOSED_SPLINE;
    default:
      return -1;
    }
  case O_TEXT:
    return PAGE_TEXT;
  case O_ARC:
    return PAGE_ARC;
  case O_COMPOUND:
    return PAGE_COMPOUND;
  default:
    return PAGE_EMPTY;
  }
}

// Each page must go in the slot of its own PAGE_ constant, as the lookups above return these
// constants as stack indexes. attrsHandler and fontsDlg are handed to the pages here, so they must
// be set up first.
void QTMainFrm::createAttributePages() {
  attrPages[PAGE_EMPTY_START] = new EmptyAttrsToolbar();
  attrPages[PAGE_ARC] = new ArcAttrsToolbar(attrsHandler);
  attrPages[PAGE_ARROW] = new ArrowAttrsToolbar(attrsHandler);
  attrPages[PAGE_BOX] = new BoxAttrsToolbar(attrsHandler);
  attrPages[PAGE_COMPOUND] = new CompoundAttrsToolbar(attrsHandler);
  attrPages[PAGE_ELLIPSE] = new EllipseAttrsToolbar(attrsHandler);
  // A second empty page, not the one above again: a widget can take only one place in a stack.
  attrPages[PAGE_EMPTY] = new EmptyAttrsToolbar();
  attrPages[PAGE_POLYGON] = new PolygonAttrsToolbar(attrsHandler);
  attrPages[PAGE_POLYLINE] = new PolylineAttrsToolbar(attrsHandler);
  attrPages[PAGE_PICTURE] = new PicAttrsToolbar(attrsHandler);
  attrPages[PAGE_REGPOLY] = new RegpolyAttrsToolbar(attrsHandler);
  attrPages[PAGE_CLOSED_SPLINE] = new ClosedSplineAttrsToolbar(attrsHandler);
  attrPages[PAGE_OPEN_SPLINE] = new OpenSplineAttrsToolbar(attrsHandler);
  attrPages[PAGE_TEXT] = new TextAttrsToolbar(attrsHandler, fontsDlg);
  attrPages[PAGE_ROTATE] = new RotateAttrsToolbar(attrsHandler);
  attrPages[PAGE_TANGNORM] = new TangnormAttrsToolbar(attrsHandler);
  attrPages[PAGE_UPDATE] = new UpdateAttrsToolbar();
  // Comes last because it goes through the whole array and calls into every page.
  connectPageIndicators();
}

namespace {
// Connects signal to the page's slot of that signature, when it has one.
void connectBySignature(QObject *sender, const QMetaMethod &signal, QWidget *page,
                        const char *slotSignature) {
  const QMetaObject *meta = page->metaObject();
  // The lookup is by text in Qt's normalised form, where a const QPixmap & parameter is written
  // QPixmap. It gives -1 when the page has no such slot, and the page is then passed over without
  // a warning, so renaming a slot means changing the string too.
  const int slot = meta->indexOfSlot(slotSignature);
  if (slot >= 0)
    QObject::connect(sender, signal, page, meta->method(slot));
}
} // namespace

// Run this once per set of pages: the connections are not unique, so a second run would call each
// slot twice per signal. The palette and the colour dialog must exist by then, as connecting a
// null sender does nothing.
void QTMainFrm::connectPageIndicators() {
  // The pages cannot see the window, its comment dialog, the tool palette or
  // the colour dialog, so the window connects them to every page that shows
  // a comment indicator or a pen colour preview.
  const QMetaMethod windowComment = QMetaMethod::fromSignal(&QTMainFrm::commentChanged);
  const QMetaMethod dialogComment = QMetaMethod::fromSignal(&ObjectCommentDlg::commentChanged);
  const QMetaMethod paletteComment = QMetaMethod::fromSignal(&ShapesToolbar::commentChanged);
  const QMetaMethod colourPreview = QMetaMethod::fromSignal(&FigColorDlg::colorChanged);
  for (QWidget *page : attrPages) {
    connectBySignature(this, windowComment, page, "onCommentTip(bool)");
    connectBySignature(&objectCommentDlg, dialogComment, page, "onCommentTip(bool)");
    connectBySignature(toolPalette, paletteComment, page, "onCommentTip(bool)");
    connectBySignature(colorDlg, colourPreview, page, "onColorChanged(QPixmap)");
  }
}

int QTMainFrm::currentAttrPage() const {
  // Also -1 when the stack holds no page, which is what QStackedWidget itself returns then.
  return attrsStack ? attrsStack->currentIndex() : -1;
}

// cmd::None stands for the command in force, cur_command. Only the page changes here: no loader
// runs and no comment state is sent.
void QTMainFrm::showContextDialog(int command) {
  if (command == cmd::None)
    command = cur_command;
  attrsStack->setCurrentIndex(attrPageForCommand(command));
}

void QTMainFrm::showAttributesBar(CFigContext *ctx, FigObject *object) {
  if (!ctx)
    ctx = getFigContext();
  // With no document at all, the page and the comment indicators stay as they are.
  if (!ctx)
    return;
  if (!object) {
    attrsStack->setCurrentIndex(PAGE_EMPTY);
    emit commentChanged(false);
    return;
  }
  const AttributeLoaders &load = attributeLoaders();
  // The casts below rely on objectType alone, so it must match the real class of the object.
  switch (object->objectType) {
  case O_ELLIPSE:
    if (load.ellipse)
      load.ellipse(ctx, static_cast<FigEllipse *>(object));
    break;
  case O_POLYLINE:
    if (load.line)
      load.line(ctx, static_cast<FigLine *>(object));
    break;
  case O_SPLINE:
    // A spline of an unlisted subtype is not loaded, whereas a line is loaded whatever its
    // subtype.
    if (load.spline && attrPageForObject(object) != -1)
      load.spline(ctx, static_cast<FigSpline *>(object));
    break;
  case O_TEXT:
    if (load.text)
      load.text(ctx, static_cast<FigText *>(object));
    break;
  case O_ARC:
    if (load.arc)
      load.arc(ctx, static_cast<FigArc *>(object));
    break;
  // Compounds have no loader but still get their own page below.
  default:
    break;
  }
  // Follows the loader, so that what it set is in place when the toolbars refresh, and precedes
  // the switch of page.
  attrsHandler->updateToolbars();
  const int page = attrPageForObject(object);
  if (page != -1)
    attrsStack->setCurrentIndex(page);
  emit commentChanged(!object->comment.isEmpty());
}
