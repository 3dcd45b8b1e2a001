/*
 * Drives an AnswerLine with scripted keys and checks the text, the cursor, the insert mode and the
 * change reported for a key. feedAll turns a script into single feed calls and hands back the
 * line, the number of beeps and the last change. The table tests compare that result, while others
 * go on feeding the returned line with the key under test to look at its change. The limit tests
 * start from lineOfLength, and the group tests pass several keys in one feedGroup call.
 */
#include "console/answer_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "console/test_keys.h"

namespace dados {
namespace {

using namespace test_keys;  // NOLINT: the tests read as key names

// A script step: typed characters (one key each) or one named key.
using Step = std::variant<std::string, Key>;

struct Fed {
  AnswerLine line;
  // Counted over the whole script, because `last` keeps the beep of the final key only.
  int beeps = 0;
  AnswerChange last;
};

// Feeds the steps in order. The line is taken by value, so the default `{}` gives each call a
// fresh empty one; pass a prepared line to begin elsewhere, as with lineOfLength(255).
Fed feedAll(const std::vector<Step>& steps, AnswerLine line = {}) {
  Fed fed{std::move(line), 0, {}};
  auto feedOne = [&fed](Key key) {
    fed.last = fed.line.feed(key);
    if (fed.last.beep) ++fed.beeps;
  };
  for (const Step& step : steps) {
    if (const Key* key = std::get_if<Key>(&step)) {
      feedOne(*key);
    } else {
      // The cast keeps a byte above 0x7F positive where char is signed: \xA4 goes in as 164, not
      // -92.
      for (char byte : std::get<std::string>(step)) feedOne(typedKey(static_cast<uint8_t>(byte)));
    }
  }
  return fed;
}

struct EditCase {
  const char* name;
  std::vector<Step> steps;
  std::string text;
  size_t cursor;
  bool insertMode;
  int beeps;
};
// A case prints as its name, in test listings and failure messages.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class AnswerLineEdit : public testing::TestWithParam<EditCase> {};

TEST_P(AnswerLineEdit, GivesTextCursorAndMode) {
  const EditCase& c = GetParam();
  const Fed fed = feedAll(c.steps);
  EXPECT_EQ(fed.line.text(), c.text);
  EXPECT_EQ(fed.line.cursor(), c.cursor);
  EXPECT_EQ(fed.line.insertMode(), c.insertMode);
  EXPECT_EQ(fed.beeps, c.beeps);
}

// The case name becomes part of the test name, so it has to be unique here and fit for an
// identifier. In "12 ab,cd" word left goes from 8 to 6, the c after the comma, then to 3, the a.
// TAB at 3 types five blanks to reach 8, and the x moves the cursor to 9. The literal "a\xA4" "b"
// is split because b is a hexadecimal digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Keys, AnswerLineEdit,
    testing::Values(
        EditCase{"OverwriteReplaces", {"abc", kHome, "xy"}, "xyc", 2, false, 0},
        EditCase{"OverwriteAddsAtTheEnd", {"abc", kLeft, "xyz"}, "abxyz", 5, false, 0},
        EditCase{"InsertMovesTheRestRight", {"abc", kHome, kIns, "xy"}, "xyabc", 2, true, 0},
        EditCase{"InsTwiceIsOverwriteAgain", {"abc", kHome, kIns, kIns, "x"}, "xbc", 1, false, 0},
        EditCase{"BackspaceRemovesLeftOfCursor", {"abc", kLeft, kBackspace}, "ac", 1, false, 0},
        EditCase{
            "BackspaceAtFirstRemovesUnderCursor", {"abc", kHome, kBackspace}, "bc", 0, false, 0},
        EditCase{"BackspaceOnEmptyDoesNothing", {kBackspace}, "", 0, false, 0},
        EditCase{"DelRemovesUnderCursor", {"abc", kHome, kRight, kDel}, "ac", 1, false, 0},
        EditCase{"DelAtTheEndDoesNothing", {"abc", kDel}, "abc", 3, false, 0},
        EditCase{"LeftStopsAtFirst", {"ab", kLeft, kLeft, kLeft}, "ab", 0, false, 0},
        EditCase{"RightMovesInside", {"ab", kHome, kRight}, "ab", 1, false, 0},
        EditCase{"RightAtTheEndTypesABlank", {"ab", kRight, kRight}, "ab  ", 4, false, 0},
        EditCase{"RightAtTheEndInInsertModeAppends", {"ab", kIns, kRight}, "ab ", 3, false, 0},
        EditCase{"HomeAndEnd", {"abc", kHome, "x", kEnd, "y"}, "xbcy", 4, false, 0},
        EditCase{"WordLeftFromTheEnd", {"12 ab,cd", kWordLeft}, "12 ab,cd", 6, false, 0},
        EditCase{"WordLeftSkipsSeparatorsFirst",
                 {"12 ab,cd", kWordLeft, kWordLeft},
                 "12 ab,cd",
                 3,
                 false,
                 0},
        EditCase{"WordLeftStopsAtFirst", {"  ab", kWordLeft, kWordLeft}, "  ab", 0, false, 0},
        EditCase{"WordLeftFromInsideAWord", {"abcd", kLeft, kWordLeft}, "abcd", 0, false, 0},
        EditCase{
            "WordRightToTheNextWord", {"ab cd.ef", kHome, kWordRight}, "ab cd.ef", 3, false, 0},
        EditCase{
            "WordRightTwice", {"ab cd.ef", kHome, kWordRight, kWordRight}, "ab cd.ef", 6, false, 0},
        EditCase{"WordRightToTheEnd",
                 {"ab cd  ", kHome, kWordRight, kWordRight},
                 "ab cd  ",
                 7,
                 false,
                 0},
        EditCase{"AccentedLetterSeparatesWords",
                 {"a\xA4"
                  "b",
                  kHome, kWordRight},
                 "a\xA4"
                 "b",
                 2,
                 false,
                 0},
        EditCase{"CtrlEndCutsFromCursor",
                 {"abcdef", kHome, kRight, kRight, kDeleteToEnd},
                 "ab",
                 2,
                 false,
                 0},
        EditCase{"EscErasesAll", {"abc", kLeft, kEsc}, "", 0, false, 0},
        EditCase{"CtrlUErasesAll", {"abc", kCtrlU, "1"}, "1", 1, false, 0},
        EditCase{"TabFromZeroTypesEight", {kTab}, "        ", 8, false, 0},
        EditCase{"TabToTheNextMultipleOfEight", {"abc", kTab, "x"}, "abc     x", 9, false, 0},
        EditCase{"TabAtAMultipleTypesEight", {"abcdefgh", kTab}, "abcdefgh        ", 16, false, 0},
        EditCase{"TabOverwritesInOverwriteMode",
                 {"abcdefghij", kHome, kRight, kRight, kTab},
                 "ab      ij",
                 8,
                 false,
                 0},
        EditCase{"TabInsertsInInsertMode", {"abc", kHome, kIns, kTab}, "        abc", 8, true, 0},
        EditCase{"CtrlJDoesNothing", {"ab", kCtrlJ}, "ab", 2, false, 0},
        EditCase{"CtrlTLeavesTheAnswer", {"ab", kCtrlT}, "ab", 2, false, 0},
        EditCase{"FunctionKeyDoesNothing", {"ab", kF1}, "ab", 2, false, 0},
        EditCase{"KeyWithoutMeaningBeeps", {"a", kUp, "b", kUp}, "ab", 2, false, 2},
        EditCase{"ControlGlyphsAreTyped", {"\x01\x1A"}, "\x01\x1A", 2, false, 0}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// Insert mode is switched on, then one key: does it stay on?
struct ModeCase {
  const char* name;
  Key key;
  bool staysOn;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class AnswerLineInsertMode : public testing::TestWithParam<ModeCase> {};

TEST_P(AnswerLineInsertMode, IsKeptOrSwitchedOff) {
  const ModeCase& c = GetParam();
  // The cursor stands at 2 of 4, so Left, Right, Backspace and Del have a character to act on, and
  // Right does not run into its case of typing a blank at the end.
  const Fed fed = feedAll({"abcd", kLeft, kLeft, kIns, c.key});
  EXPECT_EQ(fed.line.insertMode(), c.staysOn);
}

// Changing the text is not what ends insert mode: Enter and Ctrl-J leave the text alone yet switch
// it off, while Backspace, Del and TAB keep it on. A key that only beeps keeps it too.
INSTANTIATE_TEST_SUITE_P(
    Keys, AnswerLineInsertMode,
    testing::Values(ModeCase{"Enter", kEnter, false}, ModeCase{"Left", kLeft, false},
                    ModeCase{"Right", kRight, false}, ModeCase{"Home", kHome, false},
                    ModeCase{"End", kEnd, false}, ModeCase{"WordLeft", kWordLeft, false},
                    ModeCase{"WordRight", kWordRight, false},
                    ModeCase{"CtrlEnd", kDeleteToEnd, false}, ModeCase{"Esc", kEsc, false},
                    ModeCase{"CtrlU", kCtrlU, false}, ModeCase{"CtrlJ", kCtrlJ, false},
                    ModeCase{"Break", kBreak, false}, ModeCase{"Backspace", kBackspace, true},
                    ModeCase{"Del", kDel, true}, ModeCase{"Tab", kTab, true},
                    ModeCase{"CtrlT", kCtrlT, true}, ModeCase{"F1", kF1, true},
                    ModeCase{"Beep", kUp, true}, ModeCase{"Typed", typedKey('x'), true}),
    [](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST(AnswerLine, EnterAcceptsWithoutMovingTheCursor) {
  // The cursor is moved off the end first, to 1; otherwise a jump to the end on Enter would go
  // unnoticed.
  Fed fed = feedAll({"12", kLeft});
  const AnswerChange change = fed.line.feed(kEnter);
  EXPECT_EQ(change.outcome, FeedOutcome::kAccepted);
  EXPECT_FALSE(change.textChanged());
  EXPECT_EQ(fed.line.cursor(), 1u);
  EXPECT_EQ(fed.line.text(), "12");
}

TEST(AnswerLine, BreakPassesTheCursorToTheEnd) {
  Fed fed = feedAll({"123", kHome});
  const AnswerChange change = fed.line.feed(kBreak);
  EXPECT_EQ(change.outcome, FeedOutcome::kBreak);
  EXPECT_EQ(fed.line.cursor(), 3u);
  EXPECT_EQ(fed.line.text(), "123");
}

TEST(AnswerLine, ChangeSaysWhereToRedrawAndWhatToBlank) {
  struct Case {
    std::vector<Step> before;
    Key key;
    // First position whose character differs after the key; kNothingChanged when the text is as
    // before, also when a character is typed over itself.
    size_t redrawFrom;
    // Length before the key; with the new length it tells how much to blank. Esc on "abcd" leaves
    // 0 of 4, so four positions.
    size_t oldLength;
  };
  // Backspace at cursor 3 removes the character at 2, so the redraw starts there and not at the
  // old cursor; Right at the end adds its blank at 4, the old length.
  const Case cases[] = {
      {{"abcd", kHome, kRight}, typedKey('x'), 1, 4},        // overwrite
      {{"abcd", kHome, kRight, kIns}, typedKey('x'), 1, 4},  // insert
      {{"abcd", kLeft}, kBackspace, 2, 4},
      {{"abcd", kHome}, kBackspace, 0, 4},
      {{"abcd", kHome, kRight}, kDeleteToEnd, 1, 4},
      {{"abcd"}, kEsc, 0, 4},
      {{"abcd"}, kRight, 4, 4},
      {{"abcd", kHome}, kLeft, AnswerChange::kNothingChanged, 4},
      {{"abcd", kHome}, typedKey('a'), AnswerChange::kNothingChanged, 4},  // same character
  };
  for (const Case& c : cases) {
    Fed fed = feedAll(c.before);
    const AnswerChange change = fed.line.feed(c.key);
    EXPECT_EQ(change.redrawFrom, c.redrawFrom) << static_cast<int>(c.key.action);
    EXPECT_EQ(change.oldLength, c.oldLength) << static_cast<int>(c.key.action);
    EXPECT_EQ(change.outcome, FeedOutcome::kMore);
  }
}

TEST(AnswerLine, CtrlTAsksForTheKeyLine) {
  AnswerLine line;
  // The request belongs to the change of that one key; the next key must not repeat it.
  EXPECT_TRUE(line.feed(kCtrlT).toggleKeyLine);
  EXPECT_FALSE(line.feed(typedKey('1')).toggleKeyLine);
}

// REQUIRES: length <= kMaxAnswerLength, since further characters are refused and the line would
// come out shorter than asked. The cursor ends up behind the last 7, in overwrite mode.
AnswerLine lineOfLength(size_t length) { return feedAll({std::string(length, '7')}).line; }

TEST(AnswerLineLimit, The256thCharacterIsRefusedWithABeep) {
  // 255 characters fit and the last one is refused, so the single beep and `last` both belong to
  // it.
  Fed fed = feedAll({std::string(256, '7')});
  EXPECT_EQ(fed.line.length(), kMaxAnswerLength);
  EXPECT_EQ(fed.beeps, 1);
  EXPECT_TRUE(fed.last.beep);
  EXPECT_FALSE(fed.last.textChanged());
}

TEST(AnswerLineLimit, FullAnswerCanStillBeTypedOver) {
  // Home and "12" overwrite positions 0 and 1. Ins and "3" would make 256 characters, so the 3 is
  // refused and position 2 is still 7. The second Ins returns to overwrite mode, and End puts the
  // cursor at 255, where Right and TAB would each add one blank.
  Fed fed = feedAll({kHome, "12", kIns, "3", kIns, kEnd, kRight, kTab}, lineOfLength(255));
  EXPECT_EQ(fed.line.text().substr(0, 3), "127");
  EXPECT_EQ(fed.line.length(), 255u);
  // The insert, the blank of Right and the blanks of TAB each beep once.
  EXPECT_EQ(fed.beeps, 3);
}

TEST(AnswerLineLimit, TabIsTypedWholeOrNotAtAll) {
  Fed fitting = feedAll({kTab}, lineOfLength(248));  // 8 blanks to 256
  EXPECT_EQ(fitting.line.length(), 248u);
  EXPECT_EQ(fitting.beeps, 1);
  Fed full = feedAll({kTab}, lineOfLength(247));  // 1 blank to 248
  EXPECT_EQ(full.line.length(), 248u);
  EXPECT_EQ(full.beeps, 0);
}

std::vector<Key> groupOf(std::string_view chars) {
  std::vector<Key> keys;
  for (char byte : chars) keys.push_back(typedKey(static_cast<uint8_t>(byte)));
  return keys;
}

TEST(AnswerLineGroup, IsTypedTogether) {
  AnswerLine line = feedAll({"abc", kHome, kRight}).line;
  // The x and y overwrite b and c; z and 1 are added behind them. One change stands for the whole
  // group, so oldLength is 3, the length before its first key.
  const AnswerChange change = line.feedGroup(groupOf("xyz1"));
  EXPECT_EQ(line.text(), "axyz1");
  EXPECT_EQ(line.cursor(), 5u);
  EXPECT_EQ(change.redrawFrom, 1u);
  EXPECT_EQ(change.oldLength, 3u);
  EXPECT_FALSE(change.beep);
}

// Fed one by one, fifteen of the sixteen would still fit; as a group none may, and the cursor
// stays too.
TEST(AnswerLineGroup, PastTheLimitIsRefusedWholeWithOneBeep) {
  AnswerLine line = lineOfLength(240);
  const AnswerChange refused = line.feedGroup(groupOf("0123456789abcdef"));  // to 256
  EXPECT_TRUE(refused.beep);
  EXPECT_FALSE(refused.textChanged());
  EXPECT_EQ(line.length(), 240u);
  EXPECT_EQ(line.cursor(), 240u);

  AnswerLine fits = lineOfLength(239);
  const AnswerChange accepted = fits.feedGroup(groupOf("0123456789abcdef"));  // to 255
  EXPECT_FALSE(accepted.beep);
  EXPECT_EQ(fits.length(), 255u);
  EXPECT_EQ(fits.text().substr(239), "0123456789abcdef");
}

TEST(AnswerLineGroup, OverwritingGroupIsMeasuredByTheLengthItLeaves) {
  // 250 characters; 16 typed with the cursor k from the end overwrite k and add 16 - k.
  struct Case {
    size_t fromEnd;
    bool refused;
  };
  // With k = 10 the line would grow to 250 + 6 = 256 and is refused; with k = 11 it grows to 255
  // and fits. Measuring 250 + 16 instead would refuse k = 16, which adds nothing.
  for (const Case c : {Case{10, true}, Case{11, false}, Case{0, true}, Case{16, false}}) {
    AnswerLine line = lineOfLength(250);
    for (size_t i = 0; i < c.fromEnd; ++i) line.feed(kLeft);
    EXPECT_EQ(line.feedGroup(groupOf("0123456789abcdef")).beep, c.refused) << c.fromEnd;
    EXPECT_EQ(line.length(), c.refused ? 250u : std::max<size_t>(250, 250 - c.fromEnd + 16))
        << c.fromEnd;
  }
}

TEST(AnswerLine, WordCharactersAreAsciiDigitsAndLetters) {
  std::string words;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  // Bytes from 0x80 up must be missing from the result, so accented letters separate words.
  for (int byte = 1; byte < 256; ++byte) {
    if (isWordChar(static_cast<uint8_t>(byte))) words.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(words, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

}  // namespace
}  // namespace dados
