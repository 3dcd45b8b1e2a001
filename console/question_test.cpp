/*
 * Checks, with scripted keys, how Questions asks for an integer or reads a single key on two kinds
 * of console. ScreenRig joins a real ScreenModel and ScreenConsole to a fake renderer, so tests
 * can look at rows, cursor, beeps and draws; StreamRig keeps the bytes written and counts flushes.
 * Keys are loaded before the question is asked, because the call reads them until it returns or
 * throws. An answer left open ends in FatalError once the keys run out and a break ends in
 * BreakRequest, and the output is then compared as it stood at that moment.
 */
#include "console/question.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "console/answer_display.h"
#include "console/fake_key_source.h"
#include "console/fake_screen_renderer.h"
#include "console/screen_console.h"
#include "console/screen_model.h"
#include "console/stream_console.h"
#include "console/test_keys.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

using namespace test_keys;  // NOLINT: the tests read as key names

// A script step: typed characters (one key press each) or one named key.
using Step = std::variant<std::string, Key>;

void script(FakeKeySource& keys, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    // get_if gives null when the step holds the other alternative, so the else branch can take the
    // string without std::get throwing.
    if (const Key* key = std::get_if<Key>(&step)) {
      keys.press(*key);
    } else {
      keys.type(std::get<std::string>(step));
    }
  }
}

// Parentheses pick the count-and-character constructor; braces would be read as a list of two
// characters.
std::string repeated(size_t count, char c) { return std::string(count, c); }

// Members are initialised in declaration order and later ones are built from earlier ones: the
// model and renderer go into the console, the console into the display, and both into the
// questions along with the keys. Keep that order when adding a member.
struct ScreenRig {
  ScreenModel model;
  FakeScreenRenderer renderer;
  ScreenConsole console{model, renderer};
  ScreenAnswerDisplay display{console};
  FakeKeySource keys;
  Questions questions{console, display, keys};

  // Asks with the scripted keys, which leave the answer open; the screen is then as the user saw
  // it at the last wait.
  void askUntilInputEnds(std::string_view prompt) {
    // Running out of keys is the expected way out: it throws in the middle of the answer, before a
    // line end moves the cursor or the answer is accepted. ADD_FAILURE records the error without
    // leaving the test, so the caller's screen checks still run.
    try {
      questions.askInteger(prompt);
      ADD_FAILURE() << "the answer was accepted";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), ErrorCode::kInputPastEndOfFile);
    }
  }

  std::vector<std::string> rows(int count) const {
    std::vector<std::string> result;
    // Screen rows count from 1, so row 1 lands at index 0 of the result.
    for (int row = 1; row <= count; ++row) result.push_back(model.trimmedRow(row));
    return result;
  }
};

// The prompt "N" puts the answer at column 4 of row 1.
struct ScreenCase {
  // Also used as the test name suffix by the instantiation below, so it has to be unique within
  // the table and hold only characters that GoogleTest allows in a name.
  const char* name;
  // No kEnter here: the case is run through askUntilInputEnds, which fails if the answer is
  // accepted.
  std::vector<Step> steps;
  std::vector<std::string> rows;  // rows 1 to 3, trailing blanks dropped
  int cursorRow;
  int cursorColumn;
  // Tells the typing mode at the last wait: the cases that press kIns expect the half block, the
  // rest the underline.
  CursorShape shape;
  int beeps;
};
// A case prints as its name, in test listings and failure messages.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// The plain TEST cases further down share this name but take no parameter; the instantiated cases
// are listed apart from them under the "Keys/" prefix.
class LineEditorOnScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(LineEditorOnScreen, ShowsTheAnswerAndTheCursor) {
  const ScreenCase& c = GetParam();
  ScreenRig rig;
  script(rig.keys, c.steps);
  rig.askUntilInputEnds("N");
  EXPECT_EQ(rig.rows(3), c.rows);
  EXPECT_EQ(rig.model.cursorRow(), c.cursorRow);
  EXPECT_EQ(rig.model.cursorColumn(), c.cursorColumn);
  EXPECT_EQ(rig.model.cursorShape(), c.shape);
  EXPECT_EQ(rig.renderer.beeps(), c.beeps);
}

// With the answer starting at column 4, 77 characters reach column 80 exactly and 80 characters
// put three more on the next row.
const std::string k80 = repeated(80, 'x');
const std::string k77 = repeated(77, 'x');

// With the cursor after an n-character answer on row 1, its column is 4 + n: "ab", two blanks and
// "c" give 4 + 5 = 9. Tab stops count from the answer's start, not the screen's edge: from offset
// 2 Tab goes to offset 8, column 12, blanking six characters when overwriting, while in insert
// mode it pushes "ab" eight columns right. LeftFromColumn1GoesToColumn80Above starts at row 2,
// column 4, so three presses reach column 1 and the fourth crosses to row 1, column 80.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorOnScreen,
    testing::Values(
        ScreenCase{"EmptyAnswer", {}, {"N?", "", ""}, 1, 4, CursorShape::kUnderline, 0},
        ScreenCase{
            "Overwrite", {"abc", kHome, "x"}, {"N? xbc", "", ""}, 1, 5, CursorShape::kUnderline, 0},
        ScreenCase{"Insert",
                   {"abc", kHome, kIns, "x"},
                   {"N? xabc", "", ""},
                   1,
                   5,
                   CursorShape::kHalfBlock,
                   0},
        ScreenCase{"BackspaceAtFirstPosition",
                   {"abc", kHome, kBackspace},
                   {"N? bc", "", ""},
                   1,
                   4,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"BackspaceInside",
                   {"abc", kBackspace, kLeft, kBackspace},
                   {"N? b", "", ""},
                   1,
                   4,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{
            "BackspaceOnEmpty", {kBackspace}, {"N?", "", ""}, 1, 4, CursorShape::kUnderline, 0},
        ScreenCase{"RightAtTheEndAddsABlank",
                   {"ab", kRight, kRight, "c"},
                   {"N? ab  c", "", ""},
                   1,
                   9,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"WordLeft",
                   {"ab cd", kWordLeft},
                   {"N? ab cd", "", ""},
                   1,
                   7,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"WordLeftTwice",
                   {"ab cd", kWordLeft, kWordLeft},
                   {"N? ab cd", "", ""},
                   1,
                   4,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"WordRight",
                   {"ab, cd", kHome, kWordRight},
                   {"N? ab, cd", "", ""},
                   1,
                   8,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"CtrlEnd",
                   {"abcdef", kHome, kRight, kRight, kDeleteToEnd},
                   {"N? ab", "", ""},
                   1,
                   6,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"Esc", {"abc", kEsc}, {"N?", "", ""}, 1, 4, CursorShape::kUnderline, 0},
        ScreenCase{
            "EscThenType", {"abc", kEsc, "9"}, {"N? 9", "", ""}, 1, 5, CursorShape::kUnderline, 0},
        ScreenCase{"TabOverwrite",
                   {"abcdefghij", kHome, kRight, kRight, kTab},
                   {"N? ab      ij", "", ""},
                   1,
                   12,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"TabInsert",
                   {"ab", kHome, kIns, kTab},
                   {"N?         ab", "", ""},
                   1,
                   12,
                   CursorShape::kHalfBlock,
                   0},
        ScreenCase{
            "Del", {"abc", kHome, kDel}, {"N? bc", "", ""}, 1, 4, CursorShape::kUnderline, 0},
        ScreenCase{"HomeThenEnd",
                   {"abc", kHome, kEnd},
                   {"N? abc", "", ""},
                   1,
                   7,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"BeepKeyChangesNothing",
                   {"1", kUp},
                   {"N? 1", "", ""},
                   1,
                   5,
                   CursorShape::kUnderline,
                   1},
        ScreenCase{"AnswerRunsOntoTheNextRow",
                   {k80},
                   {"N? " + k77, "xxx", ""},
                   2,
                   4,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"AnswerEndingAtColumn80PutsTheCursorOnTheNextRow",
                   {k77},
                   {"N? " + k77, "", ""},
                   2,
                   1,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"LeftFromColumn1GoesToColumn80Above",
                   {k80, kLeft, kLeft, kLeft, kLeft},
                   {"N? " + k77, "xxx", ""},
                   1,
                   80,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"InsertPushesOntoTheNextRow",
                   {k77, kHome, kIns, "y"},
                   {"N? y" + repeated(76, 'x'), "x", ""},
                   1,
                   5,
                   CursorShape::kHalfBlock,
                   0},
        ScreenCase{"ShorterAnswerIsBlankedOnEveryRow",
                   {k80, kHome, kRight, kDeleteToEnd},
                   {"N? x", "", ""},
                   1,
                   5,
                   CursorShape::kUnderline,
                   0},
        ScreenCase{"BackspaceAcrossTheMarginRedrawsBothRows",
                   {k80, kHome, kDel},
                   {"N? " + k77, "xx", ""},
                   1,
                   4,
                   CursorShape::kUnderline,
                   0}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

// ENTER takes the whole answer wherever the cursor stands, but the line end starts from the
// cursor's row. Pressed on row 1, it leads to row 2, which still shows the tail of the answer.
TEST(LineEditorOnScreen, AnswerSpanningTwoRowsAcceptedOnItsFirstRow) {
  ScreenRig rig;
  // 79 blanks and a 3: the answer reads 3 and ends at column 3 of row 2.
  script(rig.keys, {repeated(79, ' ') + "3", kHome, kRight, kEnter});
  EXPECT_EQ(rig.questions.askInteger("N"), 3);
  EXPECT_EQ(rig.model.cursorRow(), 2);
  EXPECT_EQ(rig.model.cursorColumn(), 1);
  EXPECT_EQ(rig.model.cursorShape(), CursorShape::kHidden);
  rig.console.write("Z");  // the next output is written over the answer's second row
  EXPECT_EQ(rig.rows(3), (std::vector<std::string>{"N?", "Z 3", ""}));
}

// "N? ", 76 blanks and the 5 make 80 columns, so the cursor already waits at column 1 of row 2.
// The line end then goes on to row 3, leaving row 2 blank.
TEST(LineEditorOnScreen, AnswerEndingAtColumn80LeavesTheNextRowEmpty) {
  ScreenRig rig;
  script(rig.keys, {repeated(76, ' ') + "5", kEnter});
  EXPECT_EQ(rig.questions.askInteger("N"), 5);
  rig.console.write("Z");
  EXPECT_EQ(rig.rows(3), (std::vector<std::string>{"N?" + repeated(77, ' ') + "5", "", "Z"}));
}

// 78 characters, the question mark and its blank fill row 1, which leaves the cursor past the
// margin. The answer has to start at row 2, column 1 rather than column 81 of row 1.
TEST(LineEditorOnScreen, QuestionEndingAtTheMarginStartsTheAnswerOnTheNextRow) {
  ScreenRig rig;
  script(rig.keys, {"12", kEnter});
  EXPECT_EQ(rig.questions.askInteger(repeated(78, 'p')), 12);
  EXPECT_EQ(rig.rows(3), (std::vector<std::string>{repeated(78, 'p') + "?", "12", ""}));
  EXPECT_EQ(rig.model.cursorRow(), 3);
}

TEST(LineEditorOnScreen, AnswerPastRow24ScrollsAndItsStartMovesUp) {
  ScreenRig rig;
  // 23 line ends bring the cursor from row 1 to row 24 without scrolling. The "N" is written here
  // and the prompt left empty, so the question adds just "? " and the answer again starts at
  // column 4.
  rig.console.write(repeated(23, '\r') + "N");
  script(rig.keys, {k80, kHome});
  rig.askUntilInputEnds("");
  EXPECT_EQ(rig.model.trimmedRow(23), "N? " + k77);
  EXPECT_EQ(rig.model.trimmedRow(24), "xxx");
  // Home found the start of the answer where the scroll moved it.
  EXPECT_EQ(rig.model.cursorRow(), 23);
  EXPECT_EQ(rig.model.cursorColumn(), 4);
}

// Two scrolls happen: one when the answer reaches column 80 and the cursor needs a row below, one
// for the line end of ENTER. They carry the question from row 24 to row 22.
TEST(LineEditorOnScreen, AnswerEndingAtColumn80OnRow24ScrollsForTheCursor) {
  ScreenRig rig;
  rig.console.write(repeated(23, '\r') + "N");
  script(rig.keys, {repeated(76, ' ') + "7", kEnter});
  EXPECT_EQ(rig.questions.askInteger(""), 7);
  EXPECT_EQ(rig.model.trimmedRow(22), "N?" + repeated(77, ' ') + "7");
  EXPECT_EQ(rig.model.trimmedRow(23), "");
  EXPECT_EQ(rig.model.cursorRow(), 24);
  EXPECT_EQ(rig.model.cursorColumn(), 1);
}

TEST(LineEditorOnScreen, EnterPassesOverTheRestOfTheAnswerBeforeTheLineEnd) {
  ScreenRig rig;
  // The answer fills rows 23 and 24 to column 80, its last character inserted from the start, so
  // the cursor has never stood past its end; ENTER is pressed on its first row.
  rig.console.write(repeated(22, '\r') + "N");
  // "N? " and 156 blanks take 159 of the 160 columns in the two rows; the inserted 3 pushes the
  // last blank into column 80 of row 24.
  script(rig.keys, {repeated(156, ' '), kHome, kIns, "3", kEnter});
  EXPECT_EQ(rig.questions.askInteger(""), 3);
  // Passing its end (column 1 below row 24) scrolled the answer up one row; the line end was
  // then written from its first row.
  EXPECT_EQ(rig.model.trimmedRow(22), "N? 3");
  EXPECT_EQ(rig.model.trimmedRow(23), "");
  EXPECT_EQ(rig.model.cursorRow(), 23);
  EXPECT_EQ(rig.model.cursorColumn(), 1);
}

// The limit is 255 characters. The refused one changes neither text nor cursor: 2 + 255 = 257 = 3
// * 80 + 17, so the cursor stays at column 18 of row 4.
TEST(LineEditorOnScreen, The256thCharacterIsRefusedWithABeep) {
  ScreenRig rig;
  script(rig.keys, {repeated(256, '1')});
  rig.askUntilInputEnds("");
  // "? " and 255 characters: three full rows and 17 characters of the fourth.
  EXPECT_EQ(rig.model.trimmedRow(3), repeated(80, '1'));
  EXPECT_EQ(rig.model.trimmedRow(4), repeated(17, '1'));
  EXPECT_EQ(rig.model.cursorRow(), 4);
  EXPECT_EQ(rig.model.cursorColumn(), 18);
  EXPECT_EQ(rig.renderer.beeps(), 1);
}

// Keys given by typeWaiting are already there when the key before them arrives, so they are taken
// without another wait. The 1 and fifteen 2s form the first group, and the last 2 needs a wait of
// its own.
TEST(LineEditorOnScreen, WaitingCharactersAreTakenSixteenAtATime) {
  ScreenRig rig;
  rig.keys.type("1").typeWaiting(repeated(16, '2'));  // 17 keys: a group of 16, then one
  rig.askUntilInputEnds("");
  EXPECT_EQ(rig.model.trimmedRow(1), "? 1" + repeated(16, '2'));
  // Waits: the first key, the 17th, and the one that found the end.
  EXPECT_EQ(rig.keys.waits(), 3);
  EXPECT_EQ(rig.renderer.draws(), 3);
}

// The 2 and the fifteen 3s arrive as one group of 16. As 250 + 16 = 266 passes the limit of 255,
// none of the group is kept, not even the five characters that would fit.
TEST(LineEditorOnScreen, GroupPastTheLimitIsRefusedWholeWithOneBeep) {
  ScreenRig rig;
  rig.keys.type(repeated(250, '1')).type("2").typeWaiting(repeated(15, '3'));
  rig.askUntilInputEnds("");
  EXPECT_EQ(rig.renderer.beeps(), 1);
  // The 250 characters stay: "? " and 250 fill three rows and 12 columns of the fourth.
  EXPECT_EQ(rig.model.trimmedRow(4), repeated(12, '1'));
  EXPECT_EQ(rig.model.cursorColumn(), 13);
}

// "ab" is entered as one group, kLeft then puts the cursor on the b, and "cd" overwrites it and
// goes on past it, giving "acd". Were the command taken out of order, the text would differ.
TEST(LineEditorOnScreen, CommandEndsAGroupAndIsHandledNext) {
  ScreenRig rig;
  rig.keys.type("a").typeWaiting("b").pressWaiting(kLeft).typeWaiting("cd");
  rig.askUntilInputEnds("");
  EXPECT_EQ(rig.model.trimmedRow(1), "? acd");
}

// Home puts the cursor on the 1, yet the text written after the break follows the 2: the print
// position is moved to the answer's end before BreakRequest is thrown. The two waiting keys are
// dropped, so they can't answer a later question.
TEST(LineEditorOnScreen, BreakLeavesThePrintPositionAfterTheAnswer) {
  ScreenRig rig;
  rig.keys.type("12").press(kHome).press(kBreak).typeWaiting("99");
  EXPECT_THROW(rig.questions.askInteger("N"), BreakRequest);
  EXPECT_EQ(rig.keys.discarded(), 2);
  EXPECT_EQ(rig.keys.keysLeft(), 0u);
  EXPECT_EQ(rig.model.cursorShape(), CursorShape::kHidden);
  rig.console.write("*Break*");
  EXPECT_EQ(rig.model.trimmedRow(1), "N? 12*Break*");
}

TEST(LineEditorOnScreen, ScreenIsDrawnBeforeEveryWait) {
  ScreenRig rig;
  std::vector<std::string> seen;
  rig.keys.setBeforeWait([&] {
    // Equal counts at each wait show that a draw is neither skipped nor repeated between keys.
    EXPECT_EQ(rig.renderer.draws(), rig.keys.waits());
    seen.push_back(rig.model.trimmedRow(1));
  });
  script(rig.keys, {"4", kEnter});
  EXPECT_EQ(rig.questions.askInteger("N"), 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"N?", "N? 4"}));
}

// The ten labels stand eight columns apart, so "10" starts at column 9 * 8 + 1 = 73. Showing the
// line leaves the answer and its cursor where they were, and a second Ctrl-T, here in another
// question, blanks row 25 again.
TEST(FunctionKeyLine, CtrlTShowsAndHidesItOnRow25) {
  ScreenRig rig;
  script(rig.keys, {"1", kCtrlT});
  rig.askUntilInputEnds("N");
  EXPECT_EQ(rig.model.trimmedRow(25),
            "1       2       3       4       5       6       7       8       9       10");
  EXPECT_EQ(rig.model.trimmedRow(1), "N? 1");
  EXPECT_EQ(rig.model.cursorRow(), 1);
  EXPECT_EQ(rig.model.cursorColumn(), 5);

  script(rig.keys, {kCtrlT});
  rig.askUntilInputEnds("");
  EXPECT_EQ(rig.model.trimmedRow(25), "");
}

// The shown state belongs to the display rather than to one question, and clearing the screen
// touches rows 1 to 24 only, so display and model still agree afterwards.
TEST(FunctionKeyLine, StaysFromOneAnswerToTheNextAndOverClearScreen) {
  ScreenRig rig;
  script(rig.keys, {kCtrlT, "2", kEnter});
  EXPECT_EQ(rig.questions.askInteger("N"), 2);
  rig.console.clearScreen();
  EXPECT_TRUE(rig.display.keyLineShown());
  EXPECT_EQ(rig.model.at(kKeyLineRow, 73), '1');
}

// As in ScreenRig, declaration order is initialisation order, and each object needs the ones above
// it that it is built from.
struct StreamRig {
  StringOutputStream out;
  StreamConsole console{out};
  StreamAnswerDisplay display{console};
  FakeKeySource keys;
  Questions questions{console, display, keys};
};

// Stream transcripts: keys as bytes in, the console's bytes out.
struct TranscriptCase {
  const char* name;
  std::string before;  // written to the console before the question
  std::string prompt;
  // A "\r" ends one answer; a case with two of them has its first answer rejected and the question
  // asked again.
  std::string keys;
  // The accepted value, in the 16-bit range up to 32767; this is why 40000 is answered with
  // Overflow.
  int16_t value;
  std::string transcript;
};
void PrintTo(const TranscriptCase& c, std::ostream* os) { *os << c.name; }

class AskIntegerOnStream : public testing::TestWithParam<TranscriptCase> {};

TEST_P(AskIntegerOnStream, WritesExactlyTheseBytes) {
  const TranscriptCase& c = GetParam();
  StreamRig rig;
  rig.console.write(c.before);
  rig.keys.type(c.keys);
  EXPECT_EQ(rig.questions.askInteger(c.prompt), c.value);
  EXPECT_EQ(rig.out.text(), c.transcript);
  EXPECT_EQ(rig.keys.keysLeft(), 0u);
}

// A rejected answer is followed by its line end, an empty line, the message and the prompt again;
// only the prompt passed to askInteger is repeated, so text written beforehand is not. Edits never
// reach the stream: a 3 put between 1 and 2 comes out as the finished 132, after any beeps. Key
// strings are split after a hex escape because the escape would otherwise swallow a following
// digit, as "\x12" would the 3.
INSTANTIATE_TEST_SUITE_P(
    Answers, AskIntegerOnStream,
    testing::Values(
        TranscriptCase{"Plain", "", "\xA8N\xA7 de dados", "3\r", 3, "\xA8N\xA7 de dados? 3\r\n"},
        TranscriptCase{"EnterAloneIsZero", "", "K", "\r", 0, "K? \r\n"},
        TranscriptCase{"Malformed", "", "\xA8N\xA7 de dados", "abc\r3\r", 3,
                       "\xA8N\xA7 de dados? abc\r\n\r\nRedo from start\r\n"
                       "\xA8N\xA7 de dados? 3\r\n"},
        TranscriptCase{"Overflow", "", "\xA8N\xA7 de dados", "40000\r3\r", 3,
                       "\xA8N\xA7 de dados? 40000\r\n\r\nOverflow\r\nRedo from start\r\n"
                       "\xA8N\xA7 de dados? 3\r\n"},
        TranscriptCase{"TypeMismatch", "", "T", "2.5%\r-7\r", -7,
                       "T? 2.5%\r\n\r\nType mismatch\r\nRedo from start\r\nT? -7\r\n"},
        TranscriptCase{"EmptyPromptAskedAgainShowsOnlyTheQuestionMark",
                       "\xA8Valor del dado n\xA7 1 ", "", "x\r10\r", 10,
                       "\xA8Valor del dado n\xA7 1 ? x\r\n\r\nRedo from start\r\n? 10\r\n"},
        TranscriptCase{"EditedAnswerIsWrittenAsAccepted", "", "N",
                       "12\x1d\x12"
                       "3\r",
                       132, "N? 132\r\n"},
        TranscriptCase{"BeepsComeBeforeTheAnswer", "", "N",
                       "1\x07"
                       "2\x1e\r",
                       12, "N? \a\a12\r\n"},
        TranscriptCase{"CtrlTShowsNothing", "", "N",
                       "\x14"
                       "5\r",
                       5, "N? 5\r\n"},
        TranscriptCase{"LongPromptIsNotMovedToANewRow", repeated(70, '-'), "0123456789", "1\r", 1,
                       repeated(70, '-') + "0123456789? 1\r\n"}),
    [](const testing::TestParamInfo<TranscriptCase>& info) { return info.param.name; });

// 254 blanks and the 7 make 255 characters, so the 8 is refused and the value is 7. The beep is
// written at once but the answer only when accepted, which puts "\a" ahead of the blanks.
TEST(AskIntegerOnStream, The256thByteBeepsBeforeTheAnswer) {
  StreamRig rig;
  rig.keys.type(repeated(254, ' ') + "78\r");
  EXPECT_EQ(rig.questions.askInteger("N"), 7);
  EXPECT_EQ(rig.out.text(), "N? \a" + repeated(254, ' ') + "7\r\n");
}

// The answer is written in full although the cursor stands at its start, and no line end follows.
// The waiting "5\r" is discarded rather than read.
TEST(AskIntegerOnStream, BreakWritesTheAnswerSoFarThenThrows) {
  StreamRig rig;
  rig.keys.type("12").press(kHome).press(kBreak).typeWaiting("5\r");
  EXPECT_THROW(rig.questions.askInteger("N"), BreakRequest);
  EXPECT_EQ(rig.out.text(), "N? 12");
  EXPECT_EQ(rig.keys.discarded(), 2);
}

TEST(AskIntegerOnStream, EndOfInputStopsTheQuestionWithTheAnswerShown) {
  StreamRig rig;
  rig.keys.type("12");
  try {
    rig.questions.askInteger("N");
    // FAIL leaves the test, so the transcript below is checked only after the expected stop.
    FAIL() << "no stop";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::kInputPastEndOfFile);
  }
  // What was typed stays before the report, as on the screen.
  EXPECT_EQ(rig.out.text(), "N? 12");
}

TEST(AskIntegerOnStream, FlushesBeforeEveryWait) {
  StreamRig rig;
  std::vector<std::string> seen;
  rig.keys.setBeforeWait([&] {
    EXPECT_EQ(rig.out.flushes(), rig.keys.waits());
    seen.push_back(rig.out.text());
  });
  rig.keys.type("x\r");
  // The third wait finds no key and throws. The error is swallowed because only the texts seen at
  // the waits matter here: the typed x is absent at the second wait and appears once ENTER ends
  // the answer.
  try {
    rig.questions.askInteger("N");
  } catch (const FatalError&) {
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"N? ", "N? ", "N? x\r\n\r\nRedo from start\r\nN? "}));
}

// A key without a byte of its own yields one zero byte, not an empty string. That is spelled
// std::string(1, '\0') because a string built from the literal "\0" would end at once and be
// empty.
TEST(ReadKey, ReturnsTheKeyByteAndWritesNothing) {
  struct Case {
    Key key;
    std::string text;
  };
  const Case cases[] = {
      {typedKey('s'), "s"},
      {typedKey('S'), "S"},
      {typedKey('n'), "n"},
      {keyForByte(13), "\r"},
      {Key{KeyAction::kLeft, 0}, std::string(1, '\0')},
      {Key{KeyAction::kFunctionKey, 0}, std::string(1, '\0')},
      {Key{KeyAction::kBreak, 0}, std::string(1, '\0')},  // Ctrl-Break
      {kBreak, "\x03"},                                   // Ctrl-C is no break here
      {typedKey(0xA4), "\xA4"},
  };
  for (const Case& c : cases) {
    StreamRig rig;
    rig.console.write("[s/n]");
    // The extra "x" has to be left in the source, which proves that a single key is taken.
    rig.keys.press(c.key).type("x");
    EXPECT_EQ(rig.questions.readKey(), c.text);
    EXPECT_EQ(rig.out.text(), "[s/n]");
    EXPECT_EQ(rig.keys.keysLeft(), 1u);
  }
}

TEST(ReadKey, EndOfInputStops) {
  StreamRig rig;
  EXPECT_THROW(rig.questions.readKey(), FatalError);
}

// The screen is drawn even though the key is already waiting, so output written before the call is
// seen. The cursor stays hidden, as no text is being edited.
TEST(ReadKey, TakesAKeyTypedAhead) {
  ScreenRig rig;
  rig.keys.typeWaiting("S");
  EXPECT_EQ(rig.questions.readKey(), "S");
  EXPECT_EQ(rig.model.cursorShape(), CursorShape::kHidden);
  EXPECT_EQ(rig.renderer.draws(), 1);
}

}  // namespace
}  // namespace dados
