#pragma once
// A long job that runs inside the window's own event loop (a save, an
// export) keeps the user's input away from the program while it runs: an
// edit or another command in the middle would change what the job works on.
// Only what the job's own box (or a question shown over it) should take gets
// through.

#include <QEvent>
#include <QObject>
#include <functional>

// Mouse, key, shortcut, wheel, touch, tablet and drop events.
bool isUserInput(QEvent::Type type);

class InputHold : public QObject {
public:
  // allowed says which receivers still take input; it is asked only for
  // input events. held, when given, sees each input event kept away.
  explicit InputHold(std::function<bool(QObject *receiver)> allowed,
                     std::function<void(QEvent *event)> held = {});
  ~InputHold() override;
  InputHold(const InputHold &) = delete;
  InputHold &operator=(const InputHold &) = delete;

  // Some job holds the input now: work that would change the documents
  // (a script's calls) waits too.
  static bool holding();

protected:
  bool eventFilter(QObject *receiver, QEvent *event) override;

private:
  std::function<bool(QObject *)> allowed_;
  std::function<void(QEvent *)> held_;
};
