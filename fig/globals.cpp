/*
 * Storage for the state shared while figures are read and written; counters start at zero, lists
 * empty.
 */
#include "fig/globals.h"

QString appHomeDir;
const QString EMPTY_PIC = QStringLiteral("<empty>");

int num_object = 0;

QStringList comments;
QString oldLocale;
int line_no = 0;
int save_line = 0;
bool isFromTrazel = false;
std::vector<FigText *> readTexts;
std::vector<FigCompound *> readCompounds;

PictureCache *readPictures = nullptr;
