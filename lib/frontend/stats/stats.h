// The statistics main screen (59: which match class the record screens show), the scorecard
// screen (100: the three cards of each innings of the last match) and the match summary
// screen (101). Their handlers are bound by name (declared in lib/frontend/frontend.h);
// this header holds the scorecard's shared redraw. Main thread only.
#pragma once

struct FeButton;
struct FeListControl;

// Redraws the scorecard screen: the card that the type toggle names ("scorecard",
// "batting", "bowling") of the innings that the innings toggle names, with its extras,
// fall-of-wicket and total texts; an empty card and blanks before any match.
void ScoreCardShowSelection(FeListControl* psList, FeButton* psTypeToggle, FeButton* psInningsToggle);
