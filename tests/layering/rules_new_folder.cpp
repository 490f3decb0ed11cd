#include <loyalty/points.h>
