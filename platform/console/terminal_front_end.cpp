// The terminal front end: the video buffer on an ncursesw screen, keys from
// the terminal through the key parser; the signal handling (signals.cpp) puts the
// terminal back whatever way the process ends.
#define NCURSES_WIDECHAR 1
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console/console_state.h"
#include "platform/console/front_end.h"
#include "platform/console/terminal_colours.h"
#include "platform/console/terminal_keys.h"
#include "platform/console/terminal_lookup.h"
#include "platform/cp866.h"
#include "platform/host/signals.h"
#include "platform/printer_ports.h"

namespace platform::console {
namespace {

// How long the rest of an escape sequence may take to arrive before a lone
// ESC counts as the Esc key.
constexpr int kEscapeWait_ms = 40;
// The longest the front end sleeps without looking at the terminal size.
constexpr int kPollSlice_ms = 200;

// ---- Signal-time state: only plain data, written before the handlers are
// installed and read by them.

// 1 while the terminal is in the console's modes and must be put back.
volatile sig_atomic_t terminal_taken = 0;
struct termios saved_termios;
// Escape sequences that leave the console's screen: normal attributes,
// visible cursor, the shell's screen.
char restore_sequence[256];
std::size_t restore_length = 0;

void WriteAll(const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(STDOUT_FILENO, data, length);
    if (written <= 0) return;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: write(2) and tcsetattr(3) only.
void RestoreTerminalNow() {
  if (terminal_taken == 0) return;
  terminal_taken = 0;
  WriteAll(restore_sequence, restore_length);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
}

void AppendCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
  const std::size_t length = std::strlen(value);
  if (restore_length + length >= sizeof restore_sequence) return;
  std::memcpy(restore_sequence + restore_length, value, length);
  restore_length += length;
}

long long NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool SetUtf8Locale() {
  auto is_utf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0);
  };
  // Only the character type: the rest of the program keeps the "C" locale's
  // number formats.
  std::setlocale(LC_CTYPE, "");
  if (is_utf8()) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr && is_utf8()) return true;
  }
  return false;
}

class TerminalFrontEnd : public FrontEnd {
 public:
  bool Start(Adapter adapter, std::string& error);
  void Stop();

  void Refresh() override;
  BiosKey WaitKey() override;
  bool KeyWaiting() override;
  bool WaitKeyUnless(const std::function<bool()>& stop) override;
  void Bell() override;
  void Delay(int delay_ms) override;

  bool running() const { return screen_ != nullptr; }
  // Takes in what the terminal has sent (a resize among it) and shows the
  // screen.
  void Service() {
    ServicePrinterPorts();
    ReadInput(0);
    Refresh();
  }

 private:
  // Reads what the terminal has sent within timeout_ms into input_; false
  // when nothing came.
  bool ReadInput(int timeout_ms);
  // A whole key from input_, if there is one; waits briefly for the rest of
  // a sequence that has begun.
  std::optional<BiosKey> TakeKey();
  void DrawCell(int column, int row);
  void ShowTooSmallNotice();
  void SetCursorVisible(bool visible);
  void InitColours();

  SCREEN* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::kNone;
  std::string input_;
  std::array<std::uint8_t, kVideoBytes> shown_{};
  bool shown_valid_ = false;
  bool too_small_ = false;
  int cursor_visibility_ = -1;  // as last given to curs_set
  int lines_ = 0;
  int columns_ = 0;
};

TerminalFrontEnd terminal;
bool exit_handler_registered = false;

bool TerminalFrontEnd::Start(Adapter adapter, std::string& error) {
  if (running()) return true;
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = "standard input and output must be a terminal";
    return false;
  }
  if (!SetUtf8Locale()) {
    error = "no UTF-8 locale is available (tried the user's locale and C.UTF-8)";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &saved_termios) != 0) {
    error = "cannot read the terminal's settings";
    return false;
  }
  // The terminal is looked up before a screen is made for it: an unknown one
  // is refused without the screen that ncurses would half build (and keep),
  // and one without cursor addressing (TERM=dumb) would get a screen nobody
  // can use, so it is refused as an unknown one is.
  const char* term = std::getenv("TERM");
  const std::string term_named = std::string("(TERM=") + (term ? term : "") + ")";
  const TerminalLookup lookup = LookUpTerminal();
  if (lookup == TerminalLookup::kUnknown) {
    error = "cannot set up the terminal " + term_named;
    return false;
  }
  if (lookup == TerminalLookup::kNoCursorMoves) {
    error = "the terminal cannot move its cursor " + term_named + ": the screen needs one that can";
    return false;
  }
  // Our handlers go in first, so that ncurses leaves these signals to us.
  InstallSignalHandlers(RestoreTerminalNow);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    RemoveSignalHandlers();
    error = "cannot set up the terminal " + term_named;
    return false;
  }
  set_term(screen_);
  restore_length = 0;
  AppendCapability("sgr0");
  AppendCapability("cnorm");
  AppendCapability("rmcup");
  terminal_taken = 1;
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);  // escape sequences come to our own parser
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  nodelay(stdscr, TRUE);
  InitColours();
  const bool mono =
      adapter == Adapter::kMono || (adapter == Adapter::kAuto && depth_ == ColourDepth::kNone);
  if (adapter == Adapter::kMono) depth_ = ColourDepth::kNone;
  Console.equipment = mono ? kEquipmentMono : kEquipmentColour;
  input_.clear();
  shown_valid_ = false;
  cursor_visibility_ = -1;
  lines_ = columns_ = 0;
  if (!exit_handler_registered) {
    exit_handler_registered = true;
    std::atexit([] { StopTerminalConsole(); });
  }
  InstallFrontEnd(this);
  Refresh();
  return true;
}

void TerminalFrontEnd::Stop() {
  if (!running()) return;
  if (Console.front_end == this) InstallFrontEnd(nullptr);
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_termios);
  terminal_taken = 0;
  // The handlers stay: a signal while the printer ports finish ends their
  // wait, and what they hold is kept.
  ReleaseDevice();
}

void TerminalFrontEnd::InitColours() {
  depth_ = ColourDepth::kNone;
  if (!has_colors() || start_color() != OK) return;
  depth_ = DepthOfTerminal(COLORS, COLOR_PAIRS);
  if (depth_ == ColourDepth::kNone) return;
  // Pair 0 is grey on black (curses' own default, said here once for all).
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int pair = 1; pair < ColourPairsUsed(depth_); ++pair) {
    const PairColours colours = ColoursOfPair(pair, depth_);
    init_pair(static_cast<short>(pair), static_cast<short>(colours.foreground),
              static_cast<short>(colours.background));
  }
}

void TerminalFrontEnd::DrawCell(int column, int row) {
  const int offset = (row - 1) * kScreenColumns * 2 + (column - 1) * 2;
  const std::uint8_t character = Console.video[offset];
  const std::uint8_t attribute = Console.video[offset + 1];
  const CellStyle style = StyleOfAttribute(attribute, depth_);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  if (style.underline) attributes |= A_UNDERLINE;
  wchar_t text[2] = {style.blank ? L' ' : static_cast<wchar_t>(Cp866ToUnicode(character)), L'\0'};
  cchar_t cell;
  setcchar(&cell, text, attributes, static_cast<short>(ColourPairOf(style, depth_)), nullptr);
  mvwadd_wch(stdscr, row - 1, column - 1, &cell);
}

void TerminalFrontEnd::ShowTooSmallNotice() {
  werase(stdscr);
  const std::string notice =
      "Нужно окно 80x25, сейчас " + std::to_string(columns_) + "x" + std::to_string(lines_) + ".";
  mvwaddstr(stdscr, 0, 0, notice.c_str());
  SetCursorVisible(false);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalFrontEnd::SetCursorVisible(bool visible) {
  const int visibility = visible ? 1 : 0;
  if (visibility == cursor_visibility_) return;
  if (curs_set(visibility) != ERR) cursor_visibility_ = visibility;
  leaveok(stdscr, visible ? FALSE : TRUE);
}

void TerminalFrontEnd::Refresh() {
  if (!running()) return;
  int lines = 0;
  int columns = 0;
  getmaxyx(stdscr, lines, columns);
  if (lines != lines_ || columns != columns_) {
    lines_ = lines;
    columns_ = columns;
    too_small_ = lines < kScreenRows || columns < kScreenColumns;
    // Keys typed at a screen nobody can see are not taken.
    if (too_small_) input_.clear();
    shown_valid_ = false;
    werase(stdscr);
    clearok(stdscr, TRUE);
  }
  if (too_small_) {
    ShowTooSmallNotice();
    return;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int offset = (row - 1) * kScreenColumns * 2 + (column - 1) * 2;
      if (shown_valid_ && shown_[offset] == Console.video[offset] &&
          shown_[offset + 1] == Console.video[offset + 1]) {
        continue;
      }
      DrawCell(column, row);
    }
  }
  shown_ = Console.video;
  shown_valid_ = true;
  const int cursor_offset =
      (Console.cursor_row - 1) * kScreenColumns * 2 + (Console.cursor_column - 1) * 2;
  const bool cursor_visible = CursorVisibleOn(Console.video[cursor_offset + 1]);
  SetCursorVisible(cursor_visible);
  if (cursor_visible) wmove(stdscr, Console.cursor_row - 1, Console.cursor_column - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

bool TerminalFrontEnd::ReadInput(int timeout_ms) {
  EndRunOnSignal();
  pollfd descriptor = {STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&descriptor, 1, timeout_ms);
  EndRunOnSignal();
  // ncurses looks at a pending resize inside wgetch, so it is asked even
  // when poll was only interrupted.
  bool got = false;
  bool read_any = false;
  for (;;) {
    const int ch = wgetch(stdscr);
    if (ch == ERR) break;
    read_any = true;
    if (ch == KEY_RESIZE) {
      Refresh();
      continue;
    }
    // While the size notice shows, the program's screen cannot be seen:
    // keys are dropped, so that none acts blind.
    if (ch >= 0 && ch <= 0xFF && !too_small_) {
      input_ += static_cast<char>(ch);
      got = true;
    }
  }
  if (ready > 0 && !read_any && (descriptor.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    // Readable but nothing to read: the terminal is gone.
    NoteTerminationSignal(SIGHUP);
    EndRunOnSignal();
  }
  if (!got) Refresh();  // a resize that came without KEY_RESIZE
  return got;
}

std::optional<BiosKey> TerminalFrontEnd::TakeKey() {
  while (!input_.empty()) {
    ParsedKey parsed = ParseTerminalKey(input_, false);
    if (parsed.consumed == 0) {
      if (ReadInput(kEscapeWait_ms)) continue;
      parsed = ParseTerminalKey(input_, true);
    }
    input_.erase(0, parsed.consumed);
    if (parsed.key) return parsed.key;
  }
  return std::nullopt;
}

BiosKey TerminalFrontEnd::WaitKey() {
  for (;;) {
    EndRunOnSignal();
    if (const auto key = TakeKey()) return *key;
    // While a person thinks, a printer that has gone idle finishes its job.
    ServicePrinterPorts();
    ReadInput(kPollSlice_ms);
  }
}

bool TerminalFrontEnd::KeyWaiting() {
  EndRunOnSignal();
  if (input_.empty()) ReadInput(0);
  while (!input_.empty()) {
    const ParsedKey parsed = ParseTerminalKey(input_, false);
    if (parsed.consumed == 0) return true;  // a sequence under way is a key on its way
    if (parsed.key) return true;
    input_.erase(0, parsed.consumed);  // bytes that are no PC key
    if (input_.empty()) ReadInput(0);
  }
  return false;
}

bool TerminalFrontEnd::WaitKeyUnless(const std::function<bool()>& stop) {
  for (;;) {
    if (KeyWaiting()) return true;
    ServicePrinterPorts();
    if (stop()) return false;
    ReadInput(kPollSlice_ms);
  }
}

void TerminalFrontEnd::Bell() {
  if (running()) beep();
}

void TerminalFrontEnd::Delay(int delay_ms) {
  const long long deadline = NowMs() + delay_ms;
  for (;;) {
    const long long left = deadline - NowMs();
    if (left <= 0) return;
    ServicePrinterPorts();
    ReadInput(static_cast<int>(std::min<long long>(left, kPollSlice_ms)));
  }
}

}  // namespace

bool StartTerminalConsole(Adapter adapter, std::string& error) {
  return terminal.Start(adapter, error);
}

void StopTerminalConsole() {
  terminal.Stop();
}

}  // namespace platform::console
