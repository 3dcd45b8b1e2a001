#include "terminal/curses_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

#include "console/code_page_437.h"
#include "console/screen_view.h"
#include "console/terminal_text.h"
#include "stops/descriptor_wait.h"
#include "stops/fatal_error.h"
#include "stops/termination_signal.h"

namespace dados {
namespace {

// How long a lone ESC waits for the rest of a key sequence.
constexpr int kEscapeDelayMs = 50;
// Discarding keys goes on until no byte has come for this long, so the tail of a key sequence
// still on its way is dropped with it.
constexpr int kDiscardQuietMs = 20;
constexpr int kWaitForever = -1;
constexpr int kNoWait = 0;

// Cursor styles of the terminal's cursor-style capability: 0 its default, 4 a steady underline,
// 2 a steady block.
constexpr int kDefaultCursorStyle = 0;
constexpr int kUnderlineCursorStyle = 4;
constexpr int kBlockCursorStyle = 2;
// curs_set levels: invisible, normal, very visible.
constexpr int kCursorInvisible = 0;
constexpr int kCursorNormal = 1;
constexpr int kCursorVeryVisible = 2;

// Sequences that common terminals send for the editor's keys whatever their description says;
// each is added only where the description leaves it undefined.
struct KeySequence {
  const char* sequence;
  int code;
};
constexpr KeySequence kUsualSequences[] = {
    {"\033[D", KEY_LEFT},   {"\033OD", KEY_LEFT},   {"\033[C", KEY_RIGHT}, {"\033OC", KEY_RIGHT},
    {"\033[A", KEY_UP},     {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},  {"\033OB", KEY_DOWN},
    {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},   {"\033[1~", KEY_HOME}, {"\033[F", KEY_END},
    {"\033OF", KEY_END},    {"\033[4~", KEY_END},   {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},
    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
};

// Extended key names and the xterm sequences used when the description has none.
constexpr const char* kWordLeftName = "kLFT5";
constexpr const char* kWordRightName = "kRIT5";
constexpr const char* kDeleteToEndName = "kEND5";
constexpr const char* kWordLeftSequence = "\033[1;5D";
constexpr const char* kWordRightSequence = "\033[1;5C";
constexpr const char* kDeleteToEndSequence = "\033[1;5F";
// Codes of our own for those keys, far above the codes ncurses hands out.
constexpr int kOwnKeyCodeBase = KEY_MAX + 0x1000;

bool isCapability(const char* value) {
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

FILE* openFile(const char* path, const char* mode) {
  FILE* file = std::fopen(path, mode);
  if (file == nullptr) throw FatalError(ErrorCode::kDeviceUnavailable);
  return file;
}

// The code of a key named in the extended capabilities, or of its usual sequence, defining the
// sequence with `ownCode` when neither is known.
int extendedKeyCode(const char* name, const char* usualSequence, int ownCode) {
  int code = 0;
  if (char* sequence = tigetstr(name); isCapability(sequence)) code = key_defined(sequence);
  if (code > 0) {
    if (key_defined(usualSequence) == 0) define_key(usualSequence, code);
    return code;
  }
  code = key_defined(usualSequence);
  if (code > 0) return code;
  if (code == 0) define_key(usualSequence, ownCode);
  return ownCode;
}

// Writes a capability's text to a terminal; a terminal that is gone is told nothing more.
void sendToTerminal(int fd, const char* capability) {
  if (!isCapability(capability)) return;
  const std::string_view bytes(capability);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace

TerminalSides detectTerminalSides() {
  return TerminalSides{::isatty(STDOUT_FILENO) == 1, ::isatty(STDIN_FILENO) == 1};
}

TerminalType classifyTerminalType(const char* term) {
  if (term == nullptr) return TerminalType::kUnset;
  if (*term == '\0') return TerminalType::kEmpty;
  // Read the description alone, on no terminal: nothing is sent and nothing is kept.
  const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  int found = 0;
  const bool read = setupterm(term, quiet, &found) == OK;
  TerminalType type = TerminalType::kUnknown;
  if (read) {
    type =
        isCapability(tigetstr("cup")) ? TerminalType::kScreen : TerminalType::kNoCursorAddressing;
    del_curterm(cur_term);
  }
  if (quiet >= 0) ::close(quiet);
  return type;
}

CursesTerminal::CursesTerminal(TerminalSides sides) : sides_(sides) {
  chooseCharacterLocale();
  try {
    if (sides_.screen) {
      output_ = stdout;
    } else {
      // Keys only: ncurses paints into nothing; the terminal gets the keypad mode alone.
      output_ = openFile("/dev/null", "w");
      ownsOutput_ = true;
      const char* name = ::ttyname(STDIN_FILENO);
      keyboardTerminal_ = ::open(name ? name : "/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (keyboardTerminal_ < 0) throw FatalError(ErrorCode::kDeviceUnavailable);
    }
    if (sides_.keyboard) {
      input_ = stdin;
    } else {
      // Screen only: redirected input belongs to the byte key source, never to ncurses.
      input_ = openFile("/dev/null", "r");
      ownsInput_ = true;
    }
    session_ = newterm(nullptr, output_, input_);
    if (session_ == nullptr) throw FatalError(ErrorCode::kDeviceUnavailable);
  } catch (...) {
    restore();
    throw;
  }

  typeahead(-1);  // a drawing is never cut short by keys waiting
  nonl();
  noecho();
  if (sides_.keyboard) {
    raw();
    set_escdelay(kEscapeDelayMs);
    keyWindow_ = newpad(1, 1);
    keypad(keyWindow_, TRUE);
    defineExtraKeys();
    if (!sides_.screen) {
      savedModesValid_ = ::tcgetattr(STDIN_FILENO, &savedModes_) == 0;
      setKeyboardRaw(true);
      sendToKeyboardTerminal(keypad_xmit);
    }
  }
  if (sides_.screen) {
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    stayInNormalScreen();
    showCursor(CursorShape::kHidden);
  }
  keepSessionModes();
}

void CursesTerminal::keepSessionModes() {
  // ncurses sets its modes on the terminal it paints on; keys alone are set raw on the keyboard.
  const int fd = sides_.screen ? fileno(output_) : STDIN_FILENO;
  termios modes{};
  if (::tcgetattr(fd, &modes) == 0) continueWatch_.keepModes(fd, modes);
}

void CursesTerminal::stayInNormalScreen() {
  char* enter = tigetstr("smcup");
  char* leave = tigetstr("rmcup");
  if (!isCapability(enter) || !isCapability(leave) || *enter == '\0') return;
  // newterm has already sent the switch to the alternate screen; send it out, then the switch
  // back. ncurses sends these two capabilities whenever it starts or ends a stretch of program
  // mode and has no switch to leave them out, so their texts are blanked where it keeps them.
  const std::string leaveText(leave);
  *enter = '\0';
  *leave = '\0';
  refresh();
  std::fflush(output_);
  sendToTerminal(fileno(output_), leaveText.c_str());
  clearok(curscr, TRUE);  // the normal screen still shows what was there before
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::defineExtraKeys() {
  for (const KeySequence& usual : kUsualSequences) {
    if (key_defined(usual.sequence) == 0) define_key(usual.sequence, usual.code);
  }
  extendedKeys_.wordLeft = extendedKeyCode(kWordLeftName, kWordLeftSequence, kOwnKeyCodeBase);
  extendedKeys_.wordRight =
      extendedKeyCode(kWordRightName, kWordRightSequence, kOwnKeyCodeBase + 1);
  extendedKeys_.deleteToEnd =
      extendedKeyCode(kDeleteToEndName, kDeleteToEndSequence, kOwnKeyCodeBase + 2);
}

void CursesTerminal::setKeyboardRaw(bool rawMode) {
  if (!savedModesValid_) return;
  termios modes = savedModes_;
  if (rawMode) {
    // Input raw; output processing stays, for whatever else writes to the terminal.
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_iflag &=
        ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT | PARMRK);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
  }
  ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
}

void CursesTerminal::sendToKeyboardTerminal(const char* capability) {
  if (keyboardTerminal_ >= 0) sendToTerminal(keyboardTerminal_, capability);
}

// The cursor style goes straight to the terminal, after what ncurses has sent (each of its
// updates and cursor changes ends with its output written).
void CursesTerminal::sendCursorStyle(int style) {
  const char* setStyle = tigetstr("Ss");
  if (!isCapability(setStyle)) return;
  std::fflush(output_);
  sendToTerminal(fileno(output_), tiparm(setStyle, style));
  cursorStyleSet_ = style != kDefaultCursorStyle;
}

void CursesTerminal::showCursor(CursorShape shape) {
  if (shownShape_ == shape) return;
  switch (shape) {
    case CursorShape::kHidden:
      curs_set(kCursorInvisible);
      break;
    case CursorShape::kUnderline:
      curs_set(kCursorNormal);
      sendCursorStyle(kUnderlineCursorStyle);
      break;
    case CursorShape::kHalfBlock:
      curs_set(kCursorVeryVisible);
      sendCursorStyle(kBlockCursorStyle);
      break;
  }
  shownShape_ = shape;
}

void CursesTerminal::release() {
  if (!active()) return;
  continueWatch_.forgetModes();
  if (sides_.screen) {
    // A hidden cursor keeps the style of the last answer; the next owner gets the default.
    if (cursorStyleSet_) sendCursorStyle(kDefaultCursorStyle);
    shownShape_.reset();
    endwin();
  } else {
    sendToKeyboardTerminal(keypad_local);
    setKeyboardRaw(false);
  }
  released_ = true;
}

void CursesTerminal::reclaim() {
  if (session_ == nullptr || !released_) return;
  released_ = false;
  if (sides_.screen) {
    // Program mode again at once; nothing is painted until the next drawing, which repaints the
    // whole window (the frame drawn before the hand-over is never shown again).
    reset_prog_mode();
    clearok(curscr, TRUE);
  } else {
    setKeyboardRaw(true);
    sendToKeyboardTerminal(keypad_xmit);
  }
  keepSessionModes();
}

bool CursesTerminal::takeBackIfContinued() {
  if (!continueWatch_.takeContinued() || !active()) return false;
  if (sides_.screen && !drawn_) {
    // Nothing drawn yet: the modes alone, the cursor left where the lines written meanwhile left
    // it (a hand-back would move it to the bottom row).
    reset_prog_mode();
    return true;
  }
  release();
  reclaim();
  return true;
}

void CursesTerminal::restore() {
  continueWatch_.forgetModes();
  if (session_ != nullptr) {
    if (sides_.screen && active() && !drawn_) {
      // Nothing was drawn: the terminal keeps its picture and its cursor where the lines written
      // meanwhile left it (ending the session the usual way would move it to the bottom row).
      curs_set(kCursorNormal);
      std::fflush(output_);
      reset_shell_mode();
      released_ = true;
    }
    const bool placeCursor = sides_.screen && active();
    release();
    if (placeCursor) placeCursorBelowText();
    if (keyWindow_ != nullptr) delwin(keyWindow_);
    keyWindow_ = nullptr;
    delscreen(session_);
    session_ = nullptr;
  }
  if (ownsOutput_ && output_ != nullptr) std::fclose(output_);
  if (ownsInput_ && input_ != nullptr) std::fclose(input_);
  output_ = nullptr;
  input_ = nullptr;
  ownsOutput_ = false;
  ownsInput_ = false;
  if (keyboardTerminal_ >= 0) ::close(keyboardTerminal_);
  keyboardTerminal_ = -1;
}

void CursesTerminal::placeCursorBelowText() {
  const char* move = tigetstr("cup");
  if (!isCapability(move)) return;
  const int fd = fileno(output_);
  sendToTerminal(fd, tiparm(move, std::max(lastTextRow_, 0), 0));
  if (lastTextRow_ >= 0) sendToTerminal(fd, "\r\n");  // scrolls when that row is the last
}

void CursesRenderer::draw(const ScreenModel& model) {
  terminal_.takeBackIfContinued();
  if (!terminal_.active()) return;
  const WindowSize window{LINES, COLS};
  if (window.height != drawnWindow_.height || window.width != drawnWindow_.width) {
    // A new size: the terminal's own reflow of the old picture is painted over completely.
    clearok(curscr, TRUE);
    drawnWindow_ = window;
  }
  const ScreenView view = viewFor(window, model);
  erase();
  cchar_t cells[kScreenColumns];
  int lastTextRow = -1;
  for (int windowRow = 0; windowRow < window.height; ++windowRow) {
    const int row = view.screenRowAt(windowRow);
    if (row == 0) continue;
    for (int i = 0; i < view.width; ++i) {
      const uint8_t byte = model.at(row, view.firstColumn + i);
      const wchar_t glyph[2] = {static_cast<wchar_t>(unicodeForCodePage437(byte)), L'\0'};
      setcchar(&cells[i], glyph, A_NORMAL, 0, nullptr);
    }
    mvadd_wchnstr(windowRow, 0, cells, view.width);
    if (!model.trimmedRow(row).empty()) lastTextRow = windowRow;
  }
  terminal_.lastTextRow_ = lastTextRow;
  terminal_.drawn_ = true;
  // A cursor left past the margin shows in the last column.
  const int cursorRow = std::max(view.windowRowOf(model.cursorRow()), 0);
  const int cursorColumn = std::min(model.cursorColumn(), kScreenColumns) - view.firstColumn;
  move(cursorRow, std::clamp(cursorColumn, 0, view.width - 1));
  refresh();
  terminal_.showCursor(model.cursorShape());
}

void CursesRenderer::beep() {
  if (terminal_.active()) ::beep();
}

void CursesKeySource::throwIfTerminated() const {
  if (const int signal = termination_(); signal != 0) throw TerminationRequest(signal);
}

std::optional<Key> CursesKeySource::readKey(int timeoutMs) {
  // ncurses keeps the failed read of an interrupted wait and hands it out once more, at the next
  // call, without reading: that failure is not the end of the input.
  bool interrupted = false;
  for (;;) {
    if (terminal_.takeBackIfContinued() && redraw_) redraw_();
    wint_t value = 0;
    int status = ERR;
    int readError = 0;
    // The last look before the wait, with the signals held back: what ncurses holds or takes in
    // without waiting (the rest of a sequence that matched no key, a new window size), then the
    // records of the signals. A signal that comes after it ends the wait as it begins.
    const auto dueNow = [&] {
      wtimeout(terminal_.keyWindow_, kNoWait);
      status = wget_wch(terminal_.keyWindow_, &value);
      return status != ERR || termination_() != 0 || terminal_.continueWatch_.peekContinued();
    };
    DescriptorWait wait = DescriptorWait::kInterrupted;
    if (timeoutMs == kNoWait) {
      dueNow();
    } else {
      wait = waitForDescriptor(fileno(terminal_.input_), POLLIN, timeoutMs, dueNow);
    }
    if (wait == DescriptorWait::kTimedOut) return std::nullopt;
    if (wait == DescriptorWait::kReady) {
      // Bytes have come: ncurses takes them, a sequence's tail within its own delay.
      wtimeout(terminal_.keyWindow_, timeoutMs);
      errno = 0;
      status = wget_wch(terminal_.keyWindow_, &value);
      readError = errno;
    }
    // A signal that came while the program was busy or during the wait ends the run before a key.
    throwIfTerminated();
    if (status == ERR) {
      if (timeoutMs == kNoWait) return std::nullopt;
      if (wait == DescriptorWait::kInterrupted) continue;  // a continue after a stop, a new size
      if (timeoutMs != kWaitForever) return std::nullopt;
      // Another signal during ncurses' read, or the failure it left behind.
      const bool retry = readError == EINTR || interrupted;
      interrupted = readError == EINTR;
      if (retry) continue;
      throw FatalError(ErrorCode::kInputPastEndOfFile);
    }
    if (std::optional<Key> key =
            keyForCursesInput(status == KEY_CODE_YES, value, terminal_.extendedKeys_)) {
      return key;
    }
    if (status == KEY_CODE_YES && value == KEY_RESIZE && redraw_) redraw_();
  }
}

Key CursesKeySource::nextAnswerKey() { return *readKey(kWaitForever); }

std::optional<Key> CursesKeySource::waitingAnswerKey() { return readKey(kNoWait); }

uint8_t CursesKeySource::nextKeyByte() { return readKey(kWaitForever)->byte; }

void CursesKeySource::discardWaiting() {
  flushinp();
  while (readKey(kDiscardQuietMs)) {
  }
}

}  // namespace dados
