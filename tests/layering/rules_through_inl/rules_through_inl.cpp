#include "tally.inl"
