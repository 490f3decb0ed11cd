#include <misc/notes.h>
