#pragma once

// Truncation toward zero that stays defined for every double: NaN gives 0,
// and values beyond the int range give its nearer end.
int truncateToInt(double value);
