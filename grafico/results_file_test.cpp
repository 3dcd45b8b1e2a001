#include "grafico/results_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace dados::grafico {
namespace {

// A block as the programs write it, lines without their ends.
using Lines = std::vector<std::string>;

// Table rows for the totals first .. first + count - 1; the percentages do not matter here.
Lines rows(int first, int count) {
  Lines result;
  for (int total = first; total < first + count; ++total) {
    char row[32];
    std::snprintf(row, sizeof row, "%4d |   0 |   0", total);
    result.push_back(row);
  }
  return result;
}

Lines concat(std::initializer_list<Lines> parts) {
  Lines result;
  for (const Lines& part : parts) result.insert(result.end(), part.begin(), part.end());
  return result;
}

const Lines kTableHead = {"", "Suma | % = | %>=", "-----+-----+-----"};
const Lines kBlockEnd = {"", ""};

// 2d6 with K = -11 (the equal-dice program), lines 1 .. 21.
const Lines kEqualBlock = concat({{"------------------------", "Dados:         2 d 6 ",
                                   "------------------------", "", "Constante:    -11 "},
                                  kTableHead,
                                  rows(-9, 11),
                                  kBlockEnd});
// d6 and -d6 with K = 5 (the mixed-dice program), lines 22 .. 45; its rows from line 33.
const Lines kListBlock =
    concat({{"------------------------", "Dados:         2 ", "------------------------", "",
             " d6              1 a   6", "-d6             -6 a  -1", "",
             "Constante a sumar:           5 "},
            kTableHead,
            rows(0, 11),
            kBlockEnd});
// 3d6 with K = 0, from line 46.
const Lines kPlainBlock =
    concat({{"------------------------", "Dados:         3 d 6 ", "------------------------"},
            kTableHead,
            rows(3, 16),
            kBlockEnd});

std::string fileOf(const Lines& lines, std::string_view end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(end);
  return text;
}

const Roll kEqualRoll{{{2, 6, false}}, -11};
const Roll kListRoll{{{1, 6, false}, {1, 6, true}}, 5};
const Roll kPlainRoll{{{3, 6, false}}, 0};

void expectTheThreeBlocks(const std::vector<ResultsBlock>& blocks, const std::string& what) {
  ASSERT_EQ(blocks.size(), 3u) << what;
  EXPECT_EQ(blocks[0].firstLine, 1) << what;
  EXPECT_EQ(blocks[0].roll, kEqualRoll) << what;
  EXPECT_EQ(blocks[1].firstLine, 22) << what;
  EXPECT_EQ(blocks[1].roll, kListRoll) << what;
  EXPECT_EQ(blocks[2].firstLine, 46) << what;
  EXPECT_EQ(blocks[2].roll, kPlainRoll) << what;
}

TEST(ResultsFileTest, ReadsTheRollOfEveryBlockInOrder) {
  const Lines all = concat({kEqualBlock, kListBlock, kPlainBlock});
  // Each way the file may end its lines; a byte-order mark in front; an end-of-file mark, and
  // bytes after it that are not read. Each given whole and a byte at a time, so that a CR LF, the
  // mark or the byte-order mark split between pieces is read the same.
  const struct {
    std::string what;
    std::string text;
  } files[] = {
      {"CR LF", fileOf(all)},
      {"LF", fileOf(all, "\n")},
      {"CR", fileOf(all, "\r")},
      {"byte-order mark", "\xEF\xBB\xBF" + fileOf(all)},
      {"end-of-file mark", fileOf(all) + "\x1A"},
      {"bytes after the mark", fileOf(all) + "\x1A" + "basura\r\n" + fileOf(kPlainBlock)},
      {"mark after a line without its end",
       fileOf(all).substr(0, fileOf(all).size() - 6) + "\x1A\r\nbasura"},
  };
  for (const auto& file : files) {
    expectTheThreeBlocks(readResultsFile(file.text), file.what);
    expectTheThreeBlocks(readResultsFile(file.text, 1), file.what + ", byte by byte");
  }
  EXPECT_TRUE(readResultsFile("").empty());
  EXPECT_TRUE(readResultsFile("\r\n\r\n").empty());
  EXPECT_TRUE(readResultsFile("\xEF\xBB\xBF\r\n").empty());
  EXPECT_TRUE(readResultsFile("\x1A" + fileOf(all)).empty());
}

TEST(ResultsFileTest, DieFacesComeFromTheRangeEvenPastTheFieldAndTheCutLabel) {
  // Dice answered 1000, -1000, 10, 10 and 1: the labels of the first two are cut to " d100" and
  // "-d100", and their faces overflow the fields.
  const Lines block =
      concat({{"------------------------", "Dados:         5 ", "------------------------", "",
               " d100            1 a %1000", "-d100        %-1000 a  -1",
               " d10             1 a  10", " d10             1 a  10", " d1              1 a   1"},
              kTableHead,
              rows(-999 + 2 + 1, 1999 + 18),
              kBlockEnd});
  const std::vector<ResultsBlock> blocks = readResultsFile(fileOf(block));
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_TRUE(blocks[0].roll) << blocks[0].damage;
  EXPECT_EQ(*blocks[0].roll,
            (Roll{{{1, 1000, false}, {1, 1000, true}, {2, 10, false}, {1, 1, false}}, 0}));
}

TEST(ResultsFileTest, ADamagedBlockIsNamedByLineAndTheOthersAreRead) {
  struct Case {
    size_t line;  // of the whole file, from 1: 1 .. 21 the first block (rows from 9), 22 .. 45 the
                  // second
    std::optional<std::string> replacement;  // nullopt deletes the line
    int damagedLine;
    std::string damage;
  };
  const Case cases[] = {
      {2, "Dados:         2 x 6 ", 2, "la línea «Dados:» no dice «N d T» ni «N»"},
      {2, "Dados:         0 d 6 ", 2, "el número de dados no es un número de 1 en adelante"},
      {2, "Dados:         2 d 6000 ", 2,
       "ninguno de los dos programas cuenta 2d6000-11: la tirada tiene 11999 totales posibles; "
       "como mucho 8192"},
      {3, "-----------------------", 3, "se esperaba «------------------------»"},
      {5, "Constante:    -1x ", 5, "la constante no es un número"},
      {7, "Suma | % = | %>", 7, "se esperaba «Suma | % = | %>=»"},
      {11, "  -5 |  11 |  83", 11, "se esperaba la fila del total -7"},
      {11, "  -6 |  11 |", 11, "se esperaba la fila del total -7"},
      {11, std::nullopt, 11, "se esperaba la fila del total -7"},
      {19, std::nullopt, 19,
       "faltan filas: 2d6-11 tiene 11 totales y el bloque acaba en la fila 10"},
      {20, "   2 |   3 |   3", 20, "hay más filas que totales tiene 2d6-11"},
      {23, "Dados:         3 ", 28, "se esperaba la línea de un dado, «etiqueta  menor a mayor»"},
      {26, " d8              1 a   6", 26, "la etiqueta y las caras del dado no casan"},
      // Two added d6 make another roll, whose totals the rows are not.
      {27, " d6              1 a   6", 33, "se esperaba la fila del total 7"},
      {27, std::nullopt, 27, "se esperaba la línea de un dado, «etiqueta  menor a mayor»"},
      {27, "-d6             -6 b  -1", 27,
       "se esperaba la línea de un dado, «etiqueta  menor a mayor»"},
      {26, " d6              2 a   6", 26, "la etiqueta y las caras del dado no casan"},
      {28, "x", 28, "se esperaba una línea en blanco"},
  };
  const Lines good = concat({kEqualBlock, kListBlock, kPlainBlock});
  for (const Case& c : cases) {
    Lines lines = good;
    if (c.replacement) {
      lines[c.line - 1] = *c.replacement;
    } else {
      lines.erase(lines.begin() + static_cast<long>(c.line) - 1);
    }
    const std::vector<ResultsBlock> blocks = readResultsFile(fileOf(lines));
    ASSERT_EQ(blocks.size(), 3u) << c.damage;
    const size_t damaged = c.line < 22 ? 0 : 1;
    EXPECT_FALSE(blocks[damaged].roll) << c.damage;
    EXPECT_EQ(blocks[damaged].firstLine, damaged == 0 ? 1 : 22) << c.damage;
    EXPECT_EQ(blocks[damaged].damagedLine, c.damagedLine) << c.damage;
    EXPECT_EQ(blocks[damaged].damage, c.damage);
    EXPECT_EQ(blocks[1 - damaged].roll, damaged == 0 ? kListRoll : kEqualRoll) << c.damage;
    EXPECT_EQ(blocks[2].roll, kPlainRoll) << c.damage;
  }
}

TEST(ResultsFileTest, TextOutsideABlockIsOneDamagedStretch) {
  // A broken opening rule and stray text: each stretch up to the next block is one entry, and not
  // one of the file's blocks.
  Lines lines = concat({kEqualBlock, {"hola", "", "adiós"}, kListBlock, {"nota"}, kPlainBlock});
  lines[0] = "-----";
  const std::vector<ResultsBlock> blocks = readResultsFile(fileOf(lines));
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_FALSE(blocks[0].roll);
  EXPECT_EQ(blocks[0].damagedLine, 1);
  EXPECT_EQ(blocks[0].damage,
            "no empieza un bloque: se esperaba una raya de 24 «-» y la línea «Dados:»");
  EXPECT_FALSE(blocks[0].isBlock);
  EXPECT_EQ(blocks[1].firstLine, 25);
  EXPECT_EQ(blocks[1].roll, kListRoll);
  EXPECT_TRUE(blocks[1].isBlock);
  EXPECT_FALSE(blocks[2].isBlock);
  EXPECT_EQ(blocks[2].firstLine, 49);
  EXPECT_EQ(blocks[3].roll, kPlainRoll);
}

TEST(ResultsFileTest, ALineLongerThanAnyOfABlockIsDamage) {
  // A line of a million bytes between blocks is a stretch of its own; a row padded past the
  // longest line kept reads as no row; padding within it is still a row.
  Lines list = kListBlock;
  list[11] += std::string(kLongestLine, ' ') + "3";
  Lines equal = kEqualBlock;
  equal[9] += std::string(kLongestLine - equal[9].size(), ' ');
  const Lines lines = concat({equal, {std::string(1'000'000, 'x')}, list, kPlainBlock});
  const std::vector<ResultsBlock> blocks = readResultsFile(fileOf(lines), 4096);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].roll, kEqualRoll);
  EXPECT_FALSE(blocks[1].isBlock);
  EXPECT_EQ(blocks[1].firstLine, 22);
  EXPECT_EQ(blocks[2].firstLine, 23);
  EXPECT_EQ(blocks[2].damagedLine, 34);
  EXPECT_EQ(blocks[2].damage, "se esperaba la fila del total 0");
  EXPECT_EQ(blocks[3].roll, kPlainRoll);
}

TEST(ResultsFileTest, OnlyTheLinesOfTheBlockBeingReadAreKept) {
  // The reader's window, watched from the piece source: when a piece is asked for, the lines kept
  // are never more than a block's.
  Lines lines;
  for (int i = 0; i < 200; ++i) lines = concat({lines, kListBlock, {"nota", "otra nota"}});
  const std::string text = fileOf(lines);
  std::string_view rest = text;
  size_t mostKept = 0;
  const ResultsReader* watched = nullptr;
  ResultsReader reader([&] {
    if (watched != nullptr) mostKept = std::max(mostKept, watched->linesKept());
    const std::string_view piece = rest.substr(0, 64);
    rest.remove_prefix(piece.size());
    return piece;
  });
  watched = &reader;
  int read = 0;
  while (std::optional<ResultsBlock> block = reader.next()) read += block->roll ? 1 : 0;
  EXPECT_EQ(read, 200);
  EXPECT_GT(mostKept, 10u);
  EXPECT_LE(mostKept, kListBlock.size() + 2);
}

TEST(ResultsFileTest, BlocksWithoutBlankLinesBetweenThemAreRead) {
  const Lines first(kEqualBlock.begin(), kEqualBlock.end() - 2);
  const std::vector<ResultsBlock> blocks = readResultsFile(fileOf(concat({first, kListBlock})));
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].roll, kEqualRoll);
  EXPECT_EQ(blocks[1].firstLine, 20);
  EXPECT_EQ(blocks[1].roll, kListRoll);
}

TEST(ResultsFileTest, AFileCutShortEndsWithADamagedBlock) {
  const Lines cut(kEqualBlock.begin(), kEqualBlock.begin() + 8);  // up to the table rule
  const std::vector<ResultsBlock> blocks = readResultsFile(fileOf(cut));
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].damagedLine, 9);
  EXPECT_EQ(blocks[0].damage,
            "faltan filas: 2d6-11 tiene 11 totales y el bloque acaba en la fila 0");
  const Lines header(kEqualBlock.begin(), kEqualBlock.begin() + 3);
  EXPECT_EQ(readResultsFile(fileOf(header))[0].damage, "el bloque se acaba antes de tiempo");
}

TEST(ResultsFileTest, AHugeListIsRefusedAtItsDiceLine) {
  const Lines block = {"------------------------", "Dados:         5958 ",
                       "------------------------"};
  const std::vector<ResultsBlock> blocks = readResultsFile(fileOf(block));
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].damagedLine, 2);
  EXPECT_EQ(blocks[0].damage, "una lista tiene como mucho 5957 dados");
}

}  // namespace
}  // namespace dados::grafico
