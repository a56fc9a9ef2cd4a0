#pragma once
// Answers for the modal questions of the document commands, so a session
// runs on the offscreen platform without anyone to click: the file-name
// questions (through the stand-ins of app/globals.h) and the message boxes
// (through the window hook, replacing the main window's answer for the life
// of the object: create it after the main window and let it go before).

#include "app/globals.h"
#include "model/hooks.h"

#include <QList>
#include <QString>
#include <deque>

// File-name questions answered from one queue; an empty answer, or an empty
// queue, is a cancelled dialog.
class ScriptedFileDialogs {
public:
  struct Question {
    QString caption;
    QString dir;
    QString filter;
  };

  ScriptedFileDialogs() {
    current = this;
    openFileNameQuestion = &answer;
    saveFileNameQuestion = &answer;
  }
  ~ScriptedFileDialogs() {
    openFileNameQuestion = nullptr;
    saveFileNameQuestion = nullptr;
    current = nullptr;
  }
  ScriptedFileDialogs(const ScriptedFileDialogs &) = delete;
  ScriptedFileDialogs &operator=(const ScriptedFileDialogs &) = delete;

  std::deque<QString> answers;
  QList<Question> asked;

private:
  static QString answer(QWidget *, const QString &caption, const QString &dir,
                        const QString &filter) {
    current->asked.append({caption, dir, filter});
    if (current->answers.empty())
      return QString();
    const QString next = current->answers.front();
    current->answers.pop_front();
    return next;
  }
  static inline ScriptedFileDialogs *current = nullptr; // borrows: the live script
};

// Message boxes answered from a queue (the default button when it is empty).
class ScriptedMessageBoxes {
public:
  struct Box {
    hooks::MessageKind kind;
    QString title;
    QString text;
    int buttons;
    int defaultButton;
  };

  ScriptedMessageBoxes()
      : saved_(hooks::windowHooks().messageBox),
        savedDetailed_(hooks::windowHooks().detailedMessageBox) {
    // Details come with the text, as a box's whole content.
    hooks::windowHooks().detailedMessageBox = nullptr;
    hooks::windowHooks().messageBox = [this](hooks::MessageKind kind, const QString &title,
                                             const QString &text, int buttons, int defaultButton) {
      shown.append({kind, title, text, buttons, defaultButton});
      if (answers.empty())
        return defaultButton;
      const int next = answers.front();
      answers.pop_front();
      return next;
    };
  }
  ~ScriptedMessageBoxes() {
    hooks::windowHooks().messageBox = saved_;
    hooks::windowHooks().detailedMessageBox = savedDetailed_;
  }
  ScriptedMessageBoxes(const ScriptedMessageBoxes &) = delete;
  ScriptedMessageBoxes &operator=(const ScriptedMessageBoxes &) = delete;

  std::deque<int> answers;
  QList<Box> shown;

private:
  decltype(hooks::WindowHooks::messageBox) saved_;
  decltype(hooks::WindowHooks::detailedMessageBox) savedDetailed_;
};
