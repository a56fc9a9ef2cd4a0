#pragma once
// The clip library dialog: the folders below the library root as a tree,
// the clips (FIG files) of the selected folder as thumbnails with their
// comments, and the operations on both. Not modal; the main window keeps one
// for its lifetime.

#include <QDialog>
#include <QList>
#include <QListWidgetItem>
#include <QModelIndex>
#include <QString>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>

class CFigContext;
class FigDrawing;
class FigObject;
class QPixmap;
class QAbstractItemDelegate;
class QAbstractItemView;
class Ui_LibraryDlg;

class LibraryDlg : public QDialog {
  Q_OBJECT
public:
  explicit LibraryDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~LibraryDlg() override;

  // Stand-in for the directory chooser: while set it answers in place of
  // the modal chooser (empty: cancelled).
  static inline std::function<QString(QWidget *parent, const QString &caption, const QString &dir)>
      directoryQuestion;

  // The root directory in use: the setting, or the default when it is blank.
  static QString rootDirectory();
  static QString defaultRootDirectory();

  // Builds a clip document from a clip file and paints its thumbnail; null
  // when the file cannot be read or holds no object. The caller owns it.
  static CFigContext *createFIGclip(const QString &path, QPixmap *pixmap);
  // Builds a clip document from objects it takes over (several are wrapped
  // in one compound, which the list then holds alone); null for an empty
  // list. The clip takes the user colours of colours (the drawing the
  // objects come from) that its objects use.
  static CFigContext *createFIGclip(QList<FigObject *> *objects, QPixmap *pixmap,
                                    const FigDrawing *colours = nullptr);
  static void deleteLibraryObjects(QList<CFigContext *> *list);

  FigDrawing *getSelectedDrawing();
  void setComment();
  void loadLibraries();

public slots:
  void folderClicked(QTreeWidgetItem *folderItem, int column);
  void folderDoubleClicked(QTreeWidgetItem *folderItem, int column);
  void onCreateFolder();
  void onDeleteFolder();
  void onRenameFolder();
  void onRefreshFolders();
  void onRefreshFolder();
  void onAddClipToLibrary();
  void onDeleteClipFromLibrary();
  void onUseClip();
  void onSelect(QListWidgetItem *item);
  void itemClicked(QListWidgetItem *item);
  QTreeWidgetItem *getCurrentFolder();
  void changeLibraryRoot();
  void setLibraryRootDefault();
  void commentChanged();
  void saveComment();
  void onRenderTex(int state);
  void folderCreatingFinished(const QModelIndex &index, QTreeWidgetItem *item, QString oldName);
  void folderRenamingFinished(const QModelIndex &index, QTreeWidgetItem *item, QString oldName);
  void clipAddingFinished(const QModelIndex &index, QListWidgetItem *clipItem, QString oldName);
  void moveClip(QTreeWidgetItem *destFolderItem, int fromIndex);
  void setAddClipToLibraryButtonState();
  void onRenameClip();
  void clipRenamingFinished(const QModelIndex &index, QListWidgetItem *clipItem, QString oldName);

private slots:
  void folderSelectionChanged();

private:
  QString folderDirectory(QTreeWidgetItem *folder) const;
  // The directory at a path relative to the root (the root for an empty
  // path).
  static QString directoryOf(const QString &relative);
  CFigContext *activeDocument();
  CFigContext *currentClip();
  void clearClips();
  void setSelectionButtons(bool folderButtons, bool clipButtons);
  void clipButtonsAfterRemoval();
  void installTreeDelegate(QTreeWidgetItem *item, const QString &oldName, bool creating);
  void installListDelegate(QListWidgetItem *item, const QString &oldName, bool creating);
  void dropDelegate(QAbstractItemView *view);
  void reopenNaming(QListWidgetItem *item);
  // A typed clip name with ".fig" appended when missing, or empty (with the
  // warning shown) when it cannot name a file of the folder.
  QString clipFileName(const QString &typed);

  std::unique_ptr<Ui_LibraryDlg> ui;            // owns: the form
  QList<CFigContext *> clipContexts;            // owns: one per row of the list, in order
  CFigContext *pendingClip = nullptr;           // owns: a new clip waiting for its name
  QTreeWidgetItem *lastClickedFolder = nullptr; // borrows: an item of the current tree
  // The views' own delegates, back in place between edits.
  QAbstractItemDelegate *treeDelegate = nullptr; // borrows: owned by the folder tree
  QAbstractItemDelegate *listDelegate = nullptr; // borrows: owned by the thumbnail list
  // The directory whose clips the list shows; empty when none is listed.
  QString listedDirectory;
};
