// A rules header of a layer added after the others, above sale.
#include "sale/entry.h"
