#pragma once
// Bytes that a FIG text writes as octal escapes ("\303\251") are bytes of the
// file's encoding: graph tools write every byte of a non-ASCII character so.
// The reader and the export decode them the same way, so that an export
// shows the characters the canvas shows.

#include "fig/TrazelTextStream.h"

#include <QByteArrayView>
#include <QString>

// The characters of a run of escaped bytes. In UTF-8 a run may spell one
// character; a byte that is no part of a valid sequence stands for the
// character with its code.
QString decodeEscapedBytes(QByteArrayView bytes, FigEncoding encoding);
