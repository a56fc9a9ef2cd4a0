#pragma once
// The FIG text fig2dev is given. fig2dev takes the bytes of texts as they
// stand in the file and reads them in one fixed encoding per driver (ISO
// 8859-1 for most; SVG must come out as UTF-8 XML, so its input must be
// UTF-8; the TeX text drivers follow their "-E" option). A figure saved in
// another encoding is handed over as a copy written in the driver's one, and
// so is one whose texts escape bytes of its encoding ("\303\251"), which
// fig2dev would take for characters of its own.
//
// The copy is made on the text lines of the file, not by reading and writing
// the figure: everything else stays byte for byte as it was (comments, unknown
// values, the numbers as written), so fig2dev sees the same figure. Only the
// picture file names change: fig2dev looks up a relative one from the FIG
// file's folder, which the copy no longer is in, so they become absolute.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

// What the bytes of a FIG file are.
enum class FigFileEncoding {
  Ascii,  // no byte above 127: the same in every encoding here
  Utf8,   // valid UTF-8 (a byte-order mark at the start allowed)
  Latin1, // anything else: ISO 8859-1 keeps every byte
};

// The encoding a fig2dev driver reads texts in.
enum class Fig2devTextEncoding {
  Latin1,
  Latin2,
  Utf8,
  Any, // texts pass through untranslated ("-E 0"): the file as it is
};

FigFileEncoding detectFigFileEncoding(QByteArrayView bytes);

// Whether the file writes a byte above 127 as an octal escape ("\303\251"), as
// graph tools write the characters of their texts. Such a byte is one of the
// file's encoding, not one of fig2dev's.
bool hasEscapedHighBytes(QByteArrayView bytes);

// The encoding the texts of a file of encoding file are in, as the editor
// reads them: an ASCII file's escaped bytes are in the encoding it reads
// files in (readsUtf8: UTF-8, else ISO 8859-1).
FigFileEncoding figTextEncoding(FigFileEncoding file, bool escapedHighBytes, bool readsUtf8);

// For the driver of language ("svg", "latex"...; empty or unknown: ISO
// 8859-1) with the other arguments of its run: a TeX text driver's "-E 0",
// "-E 1" and "-E 2" ask for untranslated, ISO 8859-1 and ISO 8859-2 texts.
Fig2devTextEncoding fig2devTextEncoding(const QString &language,
                                        const QStringList &arguments = QStringList());

// "ISO 8859-1" and so on, for messages.
QString encodingName(Fig2devTextEncoding encoding);

// Whether fig2dev can read a file of this encoding as it is (file as
// figTextEncoding gives it).
bool fig2devReadsAsIs(FigFileEncoding file, bool hasByteOrderMark, Fig2devTextEncoding driver,
                      bool escapedHighBytes = false);

// The bytes of a FIG file (of encoding from) written in encoding to:
// texts and comments re-encoded, the escaped bytes of texts (above 127) as
// the characters they stand for in from, a leading byte-order mark dropped,
// relative picture file names made absolute against figFolder (written as
// the file system's bytes, since fig2dev opens them as they stand).
// *unencodable counts the characters to could not hold; each became "?".
// The same handed to write in pieces; false once write has failed.
bool recodeFigFile(QByteArrayView bytes, FigFileEncoding from, Fig2devTextEncoding to,
                   const QString &figFolder, int *unencodable,
                   const std::function<bool(QByteArrayView)> &write);
QByteArray recodeFigFile(QByteArrayView bytes, FigFileEncoding from, Fig2devTextEncoding to,
                         const QString &figFolder, int *unencodable);
