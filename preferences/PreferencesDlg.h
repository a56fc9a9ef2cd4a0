#pragma once
// The "Preferences" dialog: the environment, the external programs, the EPS
// and LaTeX previews, the key bindings and the rest of the preferences. It
// edits the records in memory only; OK applies the fields, Cancel shows the
// records again, and the records reach the settings store when the program
// ends.

#include "ui_PreferencesDlg.h"

#include <QDialog>
#include <QKeySequence>
#include <QMap>

class EditorWindow;
class KeyCommand;
class QTreeWidgetItem;

// True for a whole sequence the window system keeps for itself (closing
// windows).
bool keySequenceIsReserved(const QKeySequence &sequence);

class PreferencesDlg : public QDialog {
  Q_OBJECT
public:
  explicit PreferencesDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~PreferencesDlg() override;

  // Record to widgets.
  void fillValues();
  // Widgets to records; flushes the LaTeX images when a setting they are
  // made with changed.
  void saveValues();
  // Drops the rendered LaTeX images of every open document.
  void flushLatexImages();

  // --- Keyboard tab ---
  // Rebuilds the shortcut tree from keyCommandGroups.
  void fillKeyBindings();
  // Marks every row whose effective sequence another command shares.
  void checkForConflicts();
  void highlightKeySetting(QTreeWidgetItem *row);
  void unhighlightKeySetting(QTreeWidgetItem *row);

  // Stand-in for the viewer file chooser: while set it answers in place of
  // the modal QFileDialog (empty is a cancelled dialog).
  static inline QString (*fileQuestion)(QWidget *parent, const QString &caption) = nullptr;

  Ui_PreferencesDlg ui;

public slots:
  void onOk();
  void onCancel();
  void onChangeGenerateEpsPreview(int state);
  void onFlushLatexImages(bool checked);
  void getPdfViewerPath(bool checked);
  void getPsViewerPath(bool checked);
  void useDefaultTempDirChanged(int state);
  void resetAdditionalPath(bool checked);

  void selectShortcutDefition(QTreeWidgetItem *current, QTreeWidgetItem *previous);
  void setKeySequence(const QKeySequence &sequence);
  void shortcutEdited(const QString &text);
  void setKeySequenceEdit(const QKeySequence &sequence);
  void resetToDefaultKeySequence();

private:
  QString askViewer(const QString &caption);
  // Puts back the binding the current command had before the typing in the
  // field began: a text that ends invalid or reserved binds nothing, also
  // not what its beginning ("Ctrl+F" of "Ctrl+F4") would have bound.
  void restoreTypedBinding();
  // The row's sequence and marks as its command's effective sequence says.
  void showBinding(QTreeWidgetItem *row, KeyCommand *command);

  // The command the field's text is being typed for, and what it had
  // pending when the typing began. Every other change of the binding, and
  // another row, ends the typing.
  struct TypingStart {
    KeyCommand *command = nullptr; // borrows: owned through keyCommandGroups
    bool hadPending = false;
    QKeySequence pending;
  };
  TypingStart typingStart;

  // Command rows by command number; the rows belong to the tree.
  QMap<int, QTreeWidgetItem *> keyItems;
  EditorWindow *mainFrame; // borrows: the main window, or null
};
