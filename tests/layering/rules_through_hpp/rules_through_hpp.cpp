#include "sale/tally.hpp"
