/*
 * Builds the closing note by appending fixed text pieces to one string, first the sentence about
 * the lock and then the one about the remnant, so that either, both or neither may appear.
 */
#include "frame/closing_note.h"

#include "frame/texts.h"

namespace dados {

std::string closingNote(std::optional<int> refusingLockHolder, BlockRemnant remnant) {
  std::string note;
  if (refusingLockHolder) {
    note += texts::kLockNoteStart;
    // Only a positive number is shown: 1234 adds "(proceso 1234)", while 0 skips the parenthesis
    // and leaves the sentence whole.
    if (*refusingLockHolder > 0) {
      note += texts::kLockNoteProcess;
      note += std::to_string(*refusingLockHolder) + ")";
    }
    note += texts::kLockNoteHolds;
    note += texts::kResultsFileName;
    note += texts::kNoteEnd;
  }
  switch (remnant) {
    case BlockRemnant::kNone:
      break;
    case BlockRemnant::kFollowedByOther:
      note += texts::kRemnantNoteStart;
      note += texts::kRemnantFollowedByOther;
      note += texts::kNoteEnd;
      break;
    case BlockRemnant::kUncut:
      note += texts::kRemnantNoteStart;
      note += texts::kRemnantUncut;
      note += texts::kNoteEnd;
      break;
  }
  return note;
}

}  // namespace dados
