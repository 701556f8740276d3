#include "game/services/__CheckList.h"

// The checklist has data only; this unit keeps the one-pair-per-class layout.
