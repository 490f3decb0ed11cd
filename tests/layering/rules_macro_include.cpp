// The header named by a macro.
#define SCREEN_HEADER "sale/main_form.h"
#include SCREEN_HEADER
