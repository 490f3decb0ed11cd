#include <platform/form.h>
