/*
 * Compares closingNote with whole expected strings, so that a changed word, space or line end in
 * the texts fails here. The table takes each remnant without a lock holder, a known and an unknown
 * holder, and, with 77, both sentences at once to fix their order.
 */
#include "frame/closing_note.h"

#include <gtest/gtest.h>

namespace dados {
namespace {

TEST(ClosingNoteTest, TellsTheLockHolderAndWhatStayedOfABlock) {
  const struct {
    std::optional<int> holder;
    BlockRemnant remnant;
    const char* note;
  } cases[] = {
      {std::nullopt, BlockRemnant::kNone, ""},
      {1234, BlockRemnant::kNone, "Otro programa (proceso 1234) tiene abierto dados.txt.\n"},
      {0, BlockRemnant::kNone, "Otro programa tiene abierto dados.txt.\n"},
      {std::nullopt, BlockRemnant::kFollowedByOther,
       "Queda en dados.txt parte de un bloque, seguida de lo que otro programa ha escrito en el "
       "archivo.\n"},
      {std::nullopt, BlockRemnant::kUncut,
       "Queda en dados.txt parte de un bloque, que no se ha podido quitar.\n"},
      {77, BlockRemnant::kUncut,
       "Otro programa (proceso 77) tiene abierto dados.txt.\n"
       "Queda en dados.txt parte de un bloque, que no se ha podido quitar.\n"},
  };
  for (const auto& c : cases) {
    // EXPECT_EQ goes on after a mismatch, so one run shows each failing case.
    EXPECT_EQ(closingNote(c.holder, c.remnant), c.note);
  }
}

}  // namespace
}  // namespace dados
