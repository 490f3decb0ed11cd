#include "detail/tally.h"
