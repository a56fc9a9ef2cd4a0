#pragma once
// Process-wide state of FIG reading and writing. One file is read or written
// at a time, on the GUI thread.

#include "fig/f_picobj.h"

#include <QString>
#include <QStringList>

#include <vector>

class FigCompound;
class FigText;

// Folder of the executable: the log file, the "Scripts" folder and a
// fig2dev preferred to the one on PATH live there. Set once at start-up.
extern QString appHomeDir;

// File name of a picture object that has no file.
extern const QString EMPTY_PIC;

// Objects read by the last read or written by the last write (compounds not
// counted, their members are).
extern int num_object;

// Reader state, valid while a read runs.
extern QStringList comments; // pending comment lines, taken by the next consumer
extern QString oldLocale;    // numeric convention to restore when the read ends
extern int line_no;          // line of the file last read (1 = first line)
extern int save_line;        // line of the object being read
extern bool isFromTrazel;    // the creator comment names this program
// Texts and compounds of the read in progress, measured and bounded once
// every object is read (compounds in the order they closed).
extern std::vector<FigText *> readTexts;         // borrows
extern std::vector<FigCompound *> readCompounds; // borrows

// Images loaded during the read in progress; null outside a read.
extern PictureCache *readPictures; // borrows: owned by the read's ReadPictureCache
