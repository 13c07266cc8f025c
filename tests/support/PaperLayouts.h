#pragma once
// The declaration print's paper layout as a user has it: the PAPER setting (1 pre-printed, 2 A4,
// 3 customs) and, for the pre-printed layout, stand-in pictures of the pre-printed sheets
// ("export.gif", "expext.gif") in the program folder. Without its picture the pre-printed layout
// falls back to A4; with the stand-in the values are composed as over the user's picture.

namespace testing_support {

void UsePaperLayout(int paper);

}  // namespace testing_support
