// The real terminal, driven with ncurses: the screen on standard output, the keys from standard
// input, each side only when that stream is a terminal.
//
// CursesTerminal is the session. Its screen side draws the 80x25 screen model in the terminal's
// normal screen (not the alternate one), so what the program showed last stays readable after it
// ends; a window of another size shows the part that ScreenView chooses, and a new size is drawn
// as soon as the keyboard side reports it. Its keyboard side reads the terminal raw: no echo, no
// signals from the keyboard (Ctrl-C arrives as a key), keys decoded by ncurses. With standard
// output redirected the keyboard side paints nothing: ncurses writes its screen to /dev/null and
// only the keypad mode is sent to the terminal, so the redirected output receives the program's
// bytes alone. With standard input redirected the screen side leaves the terminal's keyboard
// signals alone.
//
// CursesRenderer (a ScreenRenderer) and CursesKeySource (a KeySource) work through the session.
// release() hands the terminal back in its normal mode (for the command interpreter), reclaim()
// takes it again; restore() is the final hand-back, and the destructor does it too: cooked mode,
// echo, the terminal's default cursor shape. After a stop and continue (SIGCONT) the session takes
// the terminal again as after a hand-over: a stop by SIGTSTP hands it back first (ncurses' own
// handler), one by SIGSTOP cannot, and the shell that reported the stop may have set its own modes
// and drawn on it. The modes are set again as the process goes on (so that a wait that began just
// then reads raw keys too), and the next wait for a key or drawing repaints the window.
//
// With standard output redirected the console is a KeyboardTerminalStreamConsole, so that the
// command interpreter gets the keyboard back too.
#pragma once

#include <termios.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include "console/key_source.h"
#include "console/line_mode_notice.h"
#include "console/screen_console.h"
#include "console/screen_model.h"
#include "console/screen_view.h"
#include "console/stream_console.h"
#include "stops/termination_signal.h"
#include "terminal/continue_signal.h"
#include "terminal/curses_key_map.h"

struct screen;
struct _win_st;

namespace dados {

// Which standard streams are terminals, decided once at start.
struct TerminalSides {
  bool screen = false;    // standard output: the screen model is drawn there
  bool keyboard = false;  // standard input: keys come raw from it
};

TerminalSides detectTerminalSides();

// What the terminal type `term` (the value of TERM; nullptr when it is unset) allows: only a type
// whose description can place the cursor is drawn as a screen.
TerminalType classifyTerminalType(const char* term);

class CursesTerminal {
 public:
  // Takes the terminal for the sides named. Sets the character type locale from the environment
  // (C.UTF-8 when the environment names none). Throws FatalError(kDeviceUnavailable) when the
  // terminal type is unknown or the terminal cannot be opened.
  // REQUIRES: sides.screen or sides.keyboard; each side named is a terminal; the termination
  // signal handlers are already installed (ncurses otherwise installs its own); one session at a
  // time.
  explicit CursesTerminal(TerminalSides sides);
  ~CursesTerminal();
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  TerminalSides sides() const { return sides_; }

  // Back to the terminal's normal mode and cursor, and taken again; the next drawing repaints the
  // whole window, so nothing of what was drawn before the hand-over shows again. Both do nothing
  // once the session is restored.
  void release();
  void reclaim();
  // The final hand-back; nothing of the session is used afterwards. Repeating it does nothing.
  // The cursor is left at the start of the row below the last text drawn, so that what runs next
  // (the shell's prompt) follows it; a session that never drew leaves the cursor where it was, so
  // that lines written to the terminal meanwhile stay where they are.
  void restore();

 private:
  friend class CursesRenderer;
  friend class CursesKeySource;

  bool active() const { return session_ != nullptr && !released_; }
  // When SIGCONT came since the last call and the session holds the terminal: its modes set
  // again and the whole window repainted at the next drawing; true then.
  bool takeBackIfContinued();
  void stayInNormalScreen();
  void showCursor(CursorShape shape);
  void sendCursorStyle(int style);
  void sendToKeyboardTerminal(const char* capability);
  void setKeyboardRaw(bool raw);
  // The modes the session holds the terminal in, for a continue to set again at once.
  void keepSessionModes();
  void defineExtraKeys();
  void placeCursorBelowText();

  TerminalSides sides_;
  screen* session_ = nullptr;
  _win_st* keyWindow_ = nullptr;  // a pad: reading keys from it never refreshes the screen
  FILE* output_ = nullptr;        // what ncurses paints on (a terminal, or /dev/null)
  FILE* input_ = nullptr;         // what ncurses reads keys from (standard input, or /dev/null)
  bool ownsOutput_ = false;
  bool ownsInput_ = false;
  int keyboardTerminal_ = -1;  // keyboard without screen: the terminal, for the keypad mode
  bool savedModesValid_ = false;
  termios savedModes_{};  // keyboard without screen: the terminal's own modes
  bool released_ = false;
  std::optional<CursorShape> shownShape_;  // nullopt: unknown, sent again at the next draw
  bool cursorStyleSet_ = false;            // a style other than the terminal's default was sent
  bool drawn_ = false;                     // the renderer has drawn at least once
  int lastTextRow_ = -1;                   // the last window row drawn with text; -1 for none
  ExtendedKeyCodes extendedKeys_;
  ContinueSignalWatch continueWatch_;
};

// Draws the screen model on the session's screen side, the view of it that fits the window
// (ScreenView).
class CursesRenderer : public ScreenRenderer {
 public:
  // REQUIRES: terminal.sides().screen; `terminal` outlives the renderer.
  explicit CursesRenderer(CursesTerminal& terminal) : terminal_(terminal) {}

  void draw(const ScreenModel& model) override;
  void beep() override;
  void release() override { terminal_.release(); }
  void reclaim() override { terminal_.reclaim(); }

 private:
  CursesTerminal& terminal_;
  WindowSize drawnWindow_{0, 0};  // the window size of the last drawing
};

// Keys from the session's keyboard side. Waits end with TerminationRequest when a termination
// signal came before them, just as they began or during them, and with
// FatalError(kInputPastEndOfFile) when the terminal is gone. A change of the window size, or the
// terminal taken again after a stop, calls `redraw` (the screen drawn again) and the wait goes on.
class CursesKeySource : public KeySource {
 public:
  // REQUIRES: terminal.sides().keyboard; `terminal` outlives the key source. `termination` tells
  // of a termination signal (a test's own check in place of the handlers' record).
  explicit CursesKeySource(CursesTerminal& terminal, std::function<void()> redraw = {},
                           TerminationCheck termination = pendingTerminationSignal)
      : terminal_(terminal), redraw_(std::move(redraw)), termination_(std::move(termination)) {}

  Key nextAnswerKey() override;
  std::optional<Key> waitingAnswerKey() override;
  uint8_t nextKeyByte() override;
  void discardWaiting() override;

 private:
  // The next key; nullopt when nothing came within `timeoutMs` (-1 waits for ever).
  std::optional<Key> readKey(int timeoutMs);
  void throwIfTerminated() const;

  CursesTerminal& terminal_;
  std::function<void()> redraw_;
  TerminationCheck termination_;
};

// The stream console of redirected output when the keyboard is a terminal: handing the terminal
// to another program (the command interpreter) also gives back the keyboard, in cooked mode with
// echo, and takes it again afterwards.
class KeyboardTerminalStreamConsole : public StreamConsole {
 public:
  // REQUIRES: terminal.sides().keyboard; `out` and `terminal` outlive the console.
  KeyboardTerminalStreamConsole(OutputStream& out, CursesTerminal& terminal)
      : StreamConsole(out), terminal_(terminal) {}

  void suspend() override {
    StreamConsole::suspend();
    terminal_.release();
  }
  void resume() override {
    terminal_.reclaim();
    StreamConsole::resume();
  }

 private:
  CursesTerminal& terminal_;
};

}  // namespace dados
